// Holds docs/configuration.md to the rows of the search, evaluator and rule keys.

#include <gtest/gtest.h>

#include "core/logger.h"
#include "play/setup_keys.h"
#include "support/settings_page.h"

namespace {

using SettingsPage::checkTable;

// The fallback of a key may depend on the mode, the engine and the root noise, so the page is
// checked against each combination of them.
TEST(ConfigurationPage, ShowsTheRangeAndFallbackOfEverySearchKey) {
  using Setup::Engine;
  SettingsPage::Check<SearchParams, Setup::ParamsReader> check{
      .names = {.values = {{SearchParams::NO_VISIT_LIMIT, "no limit"}, {SearchParams::NO_TIME_LIMIT, "no limit"}},
                .players = {{C_EMPTY, "the side searched for"}}}};
  for (const Engine engine : {Engine::NONE, Engine::ANALYSIS, Engine::GTP}) {
    for (const bool noise : {false, true}) {
      // The loop relies on the modes being numbered without gaps, and a mode outside these two
      // bounds would not be checked.
      for (int mode = Setup::MODE_GTP; mode <= Setup::MODE_TINY_NN; mode++) {
        SearchParams params;
        params.rootNoiseEnabled = noise;
        check.probes.push_back({params, {.mode = static_cast<Setup::SetupMode>(mode), .engine = engine}});
      }
    }
  }
  checkTable(SettingsPage::read("docs/configuration.md"), Setup::searchKeys(), check);
}

TEST(ConfigurationPage, ShowsTheFallbacksOfTheEvaluatorKeysForEachKindOfSubcommand) {
  // Declared before the probes because they keep its address, so it has to outlive them.
  Logger logger;
  std::vector<Setup::EvaluatorNeeds> needs;
  for (int mode = Setup::MODE_GTP; mode <= Setup::MODE_TINY_NN; mode++) {
    needs.push_back({.mode = static_cast<Setup::SetupMode>(mode), .expectedConcurrentEvals = 1});
  }
  // The page says in words how the number of server threads follows the number of search threads.
  SettingsPage::Check<NNEvaluatorOptions, Setup::EvaluatorReader> check{.valuesInWords = {"numEigenThreadsPerModel 1"}};
  // A second loop, because each probe points into `needs`. Adding to the vector after taking an
  // address could move its elements and leave earlier probes dangling.
  for (const Setup::EvaluatorNeeds& each : needs) check.probes.push_back({{}, {.needs = &each, .logger = &logger}});
  const SettingsPage::Page page = SettingsPage::read("docs/configuration.md");
  for (const auto keys : Setup::evaluatorKeyTables()) checkTable(page, keys, check);
}

TEST(ConfigurationPage, ShowsTheFallbackOfEveryRuleKeyThatIsABool) {
  const SettingsPage::Page page = SettingsPage::read("docs/configuration.md");
  // Passes no probes or names, so the defaults of checkTable apply to these tables.
  for (const auto keys : Setup::ruleKeyTables()) checkTable(page, keys);
}

}  // namespace
