#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/mutex.h"
#include "core/rand.h"
#include "play/bot_config.h"
#include "play/key_table.h"

class ConfigParser;
class Logger;

struct Matchup {
  BotSpec black;
  BotSpec white;
};

// Hands out the games of a match. In every round, which is shuffled anew, each pair of bots plays
// 2 * matchRepFactor games with alternating colours. A single bot plays itself. Safe for concurrent use.
class MatchPairer {
 public:
  // Decides which keys are read. Only a match has secondary bots and colour priorities.
  enum class Mode { MATCH, GATEKEEPER, SELFPLAY };

  // A bot's place in `bots` becomes its botIdx. `excludeBot` is empty or has an entry for each bot.
  MatchPairer(const ConfigParser& cfg, std::vector<BotSpec> bots, Mode mode, std::vector<bool> excludeBot = {});

  // Nothing once all games have been handed out. Throws StringError when no two bots may play each other.
  std::optional<Matchup> getMatchup(Logger& logger);

  int64_t getNumGamesTotal() const { return numGamesTotal_; }

  // The tables that the constructor reads, for the test that holds docs/training.md to them.
  static std::vector<std::span<const SettingKey<MatchPairer>>> keyTables();

 private:
  struct KeyTables;

  struct Pairing {
    int black;
    int white;
  };

  void logProgress(Logger& logger) const REQUIRES(mutex_);
  Pairing getMatchupPairUnsynchronized() REQUIRES(mutex_);
  std::vector<Pairing> allowedPairings() const;
  void refill() REQUIRES(mutex_);

  std::vector<BotSpec> bots_;
  std::vector<bool> excludeBot_;
  std::vector<bool> isSecondary_;
  std::vector<int> blackPriority_;
  int64_t numGamesTotal_ = 0;
  int matchRepFactor_ = 1;
  int64_t logGamesEvery_ = 1;

  Mutex mutex_;
  Rand rand_ GUARDED_BY(mutex_);
  // Taken from the end.
  std::vector<Pairing> nextMatchups_ GUARDED_BY(mutex_);
  // Games handed out for the last of nextMatchups_.
  int numRepetitions_ GUARDED_BY(mutex_) = 0;
  int64_t numGamesStarted_ GUARDED_BY(mutex_) = 0;
};
