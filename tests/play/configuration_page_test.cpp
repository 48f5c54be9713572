// Holds docs/configuration.md to the tables of settings: every key of a table has a row on the page that gives the
// table's range and fallback.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "core/global.h"
#include "core/logger.h"
#include "play/setup_keys.h"
#include "support/files.h"

namespace {

// The cells of each row of the page's tables, by each key that the row's first cell names in backquotes, and the cells
// of each column by the key that heads it.
struct Page {
  struct Row {
    std::string values;
    std::string fallback;
  };
  std::map<std::string, Row> rows;
  std::map<std::string, std::vector<std::string>> columns;
};

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  for (const std::string& cell : Global::split(line.substr(1, line.size() - 2), '|'))
    cells.push_back(Global::trim(cell));
  return cells;
}

std::vector<std::string> namesIn(const std::string& cell) {
  static const std::regex quoted("`([A-Za-z0-9]+)`");
  std::vector<std::string> names;
  for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) names.push_back((*it)[1]);
  return names;
}

Page readPage(const std::string& relativePath) {
  std::ifstream in(sourcePath(relativePath));
  Page page;
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("|")) {
      header.clear();
      continue;
    }
    const std::vector<std::string> cells = cellsOf(line);
    if (header.empty()) {
      header = cells;
    } else if (!cells.front().starts_with("---")) {
      const bool isKeyTable = header.size() >= 3 && header[0] == "Key" && header[2] == "Default";
      for (const std::string& name : isKeyTable ? namesIn(cells[0]) : std::vector<std::string>()) {
        page.rows[name] = {.values = cells[1], .fallback = cells[2]};
      }
      for (size_t i = 1; i < cells.size() && i < header.size(); i++) {
        for (const std::string& name : namesIn(header[i])) page.columns[name].push_back(cells[i]);
      }
    }
  }
  return page;
}

// A number as the page writes it: 0.25, 16384, 1e20.
std::string numberText(double value) {
  return std::regex_replace(Global::doubleToString(value), std::regex("e\\+0*"), "e");
}

// What the page writes for a fallback: a number, a bool as a word, or "required" where there is none.
template <typename Owner, typename Context>
std::string fallbackText(const SettingKey<Owner, Context>& key, std::optional<double> value) {
  if (!value) return "required";
  if (std::holds_alternative<bool Owner::*>(key.field)) return *value != 0.0 ? "true" : "false";
  if (std::holds_alternative<PlayerWord<Owner>>(key.field) && *value == C_EMPTY) return "the side searched for";
  if (*value == SearchParams::NO_VISIT_LIMIT || *value == SearchParams::NO_TIME_LIMIT) return "no limit";
  return numberText(*value);
}

template <typename Owner, typename Context>
std::string rangeText(const SettingKey<Owner, Context>& key) {
  const bool isWhole = std::holds_alternative<int Owner::*>(key.field) ||
                       std::holds_alternative<int64_t Owner::*>(key.field) ||
                       std::holds_alternative<uint32_t Owner::*>(key.field);
  return isWhole ? describeWholeBounds(key.range) : numberText(key.range.min) + " to " + numberText(key.range.max);
}

// Whether the text holds the words, as a whole: "1" is in "1, or 2." but not in "10" or "-1".
bool hasWord(const std::string& text, const std::string& words) {
  const std::string literal = std::regex_replace(words, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  return std::regex_search(text, std::regex(R"((^|[^\w.-]))" + literal + R"(($|[^\w.]|\.($|\s)))"));
}

// What the page shows as a key's fallback: its own cell, and the cells of a column that the key heads.
std::string fallbackCells(const Page& page, const std::string& name) {
  std::string text = page.rows.at(name).fallback;
  if (page.columns.contains(name)) text += " | " + Global::concat(page.columns.at(name), " | ");
  return text;
}

// A Derived fallback is tried on each of the probes, a record as rows further up leave it and what the read is given.
template <typename Owner, typename Context>
void checkTable(const Page& page, std::span<const SettingKey<Owner, Context>> keys,
                const std::vector<std::pair<Owner, Context>>& probes,
                const std::set<std::string>& valuesNotShown = {}) {
  for (const SettingKey<Owner, Context>& key : keys) {
    SCOPED_TRACE(key.name);
    ASSERT_TRUE(page.rows.contains(key.name)) << "The page has no row for the key";
    const Page::Row& row = page.rows.at(key.name);
    if (key.range.min != key.range.max) {
      EXPECT_TRUE(hasWord(row.values, rangeText(key))) << rangeText(key) << " in " << row.values;
    }

    if (const double* value = std::get_if<double>(&key.fallback)) {
      EXPECT_EQ(row.fallback, fallbackText(key, *value));
    } else if (std::holds_alternative<Required>(key.fallback)) {
      EXPECT_EQ(row.fallback, "required");
    } else if (const SameAs<Owner>* same = std::get_if<SameAs<Owner>>(&key.fallback)) {
      const auto isSource = [&](const SettingKey<Owner, Context>& other) {
        const auto* field = std::get_if<double Owner::*>(&other.field);
        return field != nullptr && *field == same->field;
      };
      const auto source = std::ranges::find_if(keys, isSource);
      ASSERT_NE(source, keys.end());
      EXPECT_EQ(row.fallback, "`" + std::string(source->name) + "`");
    } else if (const Derived<Owner, Context>* derived = std::get_if<Derived<Owner, Context>>(&key.fallback)) {
      std::set<std::string> texts;
      for (const auto& [owner, context] : probes) texts.insert(fallbackText(key, derived->compute(owner, context)));
      const std::string shown = fallbackCells(page, key.name);
      for (const std::string& text : texts) {
        if (!valuesNotShown.contains(std::string(key.name) + " " + text)) {
          EXPECT_TRUE(hasWord(shown, text)) << text << " in " << shown;
        }
      }
    }
  }
}

TEST(ConfigurationPage, ShowsTheRangeAndFallbackOfEverySearchKey) {
  using Setup::Engine;
  std::vector<std::pair<SearchParams, Setup::ParamsReader>> probes;
  for (const Engine engine : {Engine::NONE, Engine::ANALYSIS, Engine::GTP}) {
    for (const bool noise : {false, true}) {
      for (int mode = Setup::MODE_GTP; mode <= Setup::MODE_TINY_NN; mode++) {
        SearchParams params;
        params.rootNoiseEnabled = noise;
        probes.push_back({params, {.mode = static_cast<Setup::SetupMode>(mode), .engine = engine}});
      }
    }
  }
  checkTable(readPage("docs/configuration.md"), Setup::searchKeys(), probes);
}

TEST(ConfigurationPage, ShowsTheFallbacksOfTheEvaluatorKeysForEachKindOfSubcommand) {
  Logger logger;
  std::vector<Setup::EvaluatorNeeds> needs;
  for (int mode = Setup::MODE_GTP; mode <= Setup::MODE_TINY_NN; mode++) {
    needs.push_back({.mode = static_cast<Setup::SetupMode>(mode), .expectedConcurrentEvals = 1});
  }
  std::vector<std::pair<NNEvaluatorOptions, Setup::EvaluatorReader>> probes;
  for (const Setup::EvaluatorNeeds& each : needs) probes.push_back({{}, {.needs = &each, .logger = &logger}});
  // The page says how the number of server threads follows the number of search threads, in words.
  const std::set<std::string> followsTheSearchThreads = {"numEigenThreadsPerModel 1"};
  const Page page = readPage("docs/configuration.md");
  for (const auto keys : Setup::evaluatorKeyTables()) checkTable(page, keys, probes, followsTheSearchThreads);
}

}  // namespace
