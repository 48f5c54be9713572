// Holds docs/gtp.md to the tables of the keys that the GTP engine reads itself.

#include <gtest/gtest.h>

#include "commands/gtp/gtp_settings.h"
#include "support/settings_page.h"

namespace {

using SettingsPage::checkTable;

TEST(GtpPage, ShowsTheRangeAndFallbackOfEveryKeyOfTheEngine) {
  const SettingsPage::Page page = SettingsPage::read("docs/gtp.md");
  const GtpKeyTables tables = gtpKeyTables();
  // Without a key the evaluator chooses the size.
  for (const auto keys : tables.settings) {
    checkTable(page, keys, {.names = {.values = {{-1.0, "19, or maxBoardSizeForNNBuffer"}}}});
  }
  checkTable(page, tables.forcedKomi);
  checkTable(page, tables.passing);
  checkTable(page, tables.resignation, {.names = {.values = {{-1e10, "none"}}}});
  // The search key antiMirror, on the configuration's page, is also the fallback of genmoveAntiMirror.
  for (const auto keys : tables.styles) checkTable(page, keys, {.elsewhere = {"antiMirror"}});
}

}  // namespace
