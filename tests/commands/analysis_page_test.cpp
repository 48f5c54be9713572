// Holds docs/analysis.md to the tables of the keys that the analysis engine reads itself.

#include <gtest/gtest.h>

#include "commands/analysis/analysis_keys.h"
#include "support/settings_page.h"

namespace {

using SettingsPage::checkTable;

TEST(AnalysisPage, ShowsTheRangeAndFallbackOfEveryKeyOfTheEngine) {
  const SettingsPage::Page page = SettingsPage::read("docs/analysis.md");
  const AnalysisKeyTables tables = analysisKeyTables();
  checkTable(page, tables.threads);
  for (const auto keys : tables.start) checkTable(page, keys);
  checkTable(page, tables.logging);
  checkTable(page, tables.queryDefaults);
}

}  // namespace
