#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <span>
#include <vector>

#include "play/game_position.h"
#include "play/key_table.h"
#include "search/reported_search_values.h"

class AsyncBot;
class ConfigParser;
class Logger;
class Rand;

struct DemoSettings {
  static DemoSettings load(const ConfigParser& cfg);
  // The tables that `load` reads, for the test that holds docs/tools.md to them.
  static std::vector<std::span<const SettingKey<DemoSettings>>> keyTables();

  bool allowResignation = false;
  double resignThreshold = -1.0;
  double resignScoreThreshold = -10000.0;
  double searchFactorWhenWinning = 1.0;
  double searchFactorWhenWinningThreshold = 1.0;
};

// Where the demonstration is shown.
struct DemoDisplay {
  std::ostream& out;
  // Gives the viewers time to see the last line.
  std::function<void(std::chrono::seconds)> pause;
};

// Plays the demonstration's games, with one bot for both colours.
class DemoPlayer {
 public:
  // The bot and the logger must outlive the player.
  DemoPlayer(const DemoSettings& settings, AsyncBot& bot, Logger& logger, DemoDisplay display);

  // `rand` draws the board size, the opening and the komi.
  void playGame(Rand& rand);

 private:
  void demoPlayStartRandomGame(Rand& rand);
  void playOpening(Rand& rand);
  Loc chooseFreeOpeningMove(Rand& rand) const;
  void makeKomiFair(Rand& rand);
  void startFrom(const Board& board, Player pla);

  // False when the game is over.
  bool playTurn();
  Loc searchMove();
  bool shouldResign() const;

  void printStatus() const;
  void showFor(std::chrono::seconds duration) const;

  const DemoSettings settings_;
  AsyncBot& bot_;
  Logger& logger_;
  const DemoDisplay display_;

  // The bot's callback thread reads these two, which change only between searches.
  GamePosition game_;
  std::vector<ReportedSearchValues> moveValues_;
};
