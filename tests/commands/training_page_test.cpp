// Holds docs/training.md to the tables of the keys that the training and match drivers read.

#include <gtest/gtest.h>

#include "commands/training/auto_match_state.h"
#include "commands/training/driver.h"
#include "commands/training/game_threads.h"
#include "commands/training/selfplay_keys.h"
#include "commands/training/tournament.h"
#include "play/game_initializer.h"
#include "play/game_runner.h"
#include "play/match_pairer.h"
#include "play/play_settings.h"
#include "play/position_pool.h"
#include "play/setup_keys.h"
#include "support/settings_page.h"

namespace {

using SettingsPage::checkTable;

const std::string PAGE = "docs/training.md";

// compensateKomiVisits falls back to one value in selfplay and to another in the matches, and each section says which.
TEST(TrainingPage, ShowsTheKeysThatSelfplayAndTheMatchesReadApartInTheirSections) {
  checkTable(SettingsPage::read(PAGE, "## selfplay"), PlaySettings::keyTables().selfplay);
  checkTable(SettingsPage::read(PAGE, "## Keys of all three kinds of match"), PlaySettings::keyTables().match);
}

TEST(TrainingPage, ShowsTheRangeAndFallbackOfEveryKeyOfTheDrivers) {
  const SettingsPage::Page page = SettingsPage::read(PAGE);
  checkTable(page, SelfplayKeys::table());
  for (const auto keys : MatchPairer::keyTables()) checkTable(page, keys);
  checkTable(page, AutoMatchState::keys());
  checkTable(page, Setup::botCountKeys());
  checkTable(page, TournamentBots::ownKeys());
  checkTable(page, GameThreads::keys());
  checkTable(page, Driver::logKeys());
  checkTable(page, GameRunner::optionKeys());
  for (const auto keys : GameInitializer::keyTables()) checkTable(page, keys);
  checkTable(page, PositionPool::startKeys());
  checkTable(page, PositionPool::hintKeys());
}

}  // namespace
