// Holds docs/tools.md to the tables of the keys that the tools read themselves.

#include <gtest/gtest.h>

#include "commands/tools/demo_player.h"
#include "support/settings_page.h"

namespace {

TEST(ToolsPage, ShowsTheRangeAndFallbackOfEveryKeyOfTheDemonstration) {
  const SettingsPage::Page page = SettingsPage::read("docs/tools.md", "## demoplay");
  for (const auto keys : DemoSettings::keyTables()) SettingsPage::checkTable(page, keys);
}

}  // namespace
