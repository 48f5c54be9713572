#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/training/match_results.h"
#include "commands/training/tournament.h"
#include "core/mutex.h"
#include "core/rand.h"
#include "play/key_table.h"

class ConfigParser;
class Logger;
class NNEvaluator;

// One planned game. It keeps the networks of its players loaded.
struct AutoMatchPairing {
  // Of the player for whose sake the game was planned.
  int focusIdx;
  int blackIdx;
  int whiteIdx;
  std::shared_ptr<NNEvaluator> blackNet;
  std::shared_ptr<NNEvaluator> whiteNet;
};

// The networks that planned and running games hold, by model file. Not safe for concurrent use.
class AutoMatchNetTable {
 public:
  using Loader = std::function<std::unique_ptr<NNEvaluator>(const std::string& modelFile)>;

  explicit AutoMatchNetTable(Loader loader) : loader_(std::move(loader)) {}

  // Loads the network unless some game still holds it. It is freed with its last holder.
  std::shared_ptr<NNEvaluator> acquireNet(const std::string& modelFile);

 private:
  Loader loader_;
  std::map<std::string, std::weak_ptr<NNEvaluator>> nets_;
};

// Plans the games of matchauto: for the bots that have played least, against opponents of about their strength.
// Safe for concurrent use.
class AutoMatchState {
 public:
  // Throws StringError for bad keys and for unusable bot names.
  AutoMatchState(const ConfigParser& cfg, std::string resultsDir, const TournamentBots& bots,
                 AutoMatchNetTable::Loader netLoader);

  // When no game is pending, this reads all results, fits ratings and loads networks, while other callers wait. Throws
  // if any of that fails, or if there is only one bot.
  AutoMatchPairing getNextPairing(Logger& logger);

  // The table that the constructor reads, for the test that holds docs/training.md to it.
  static std::span<const SettingKey<AutoMatchState>> keys();

 private:
  struct KeyTables;

  struct Ratings {
    std::vector<double> elos;
    std::vector<double> stdevs;
  };

  int numBots() const { return static_cast<int>(botNames_.size()); }

  void scheduleGames(Logger& logger) REQUIRES(mutex_);
  Ratings fitRatings(const MatchResults& results, Logger& logger) const;
  std::vector<int> drawBotOrder() REQUIRES(mutex_);
  int drawOpponent(int focus, const Ratings& ratings) REQUIRES(mutex_);
  void planGames(int focus, int opponent) REQUIRES(mutex_);

  const std::string resultsDir_;
  std::vector<std::string> botNames_;
  const std::vector<std::string> nnModelFiles_;
  // Required, as for match, although only a signal ends this tournament.
  int64_t numGamesTotal_ = 0;
  int64_t logGamesEvery_;
  int matchRepFactor_;

  Mutex mutex_;
  AutoMatchNetTable netTable_;
  // Taken from the end.
  std::vector<AutoMatchPairing> pending_ GUARDED_BY(mutex_);
  Rand rand_ GUARDED_BY(mutex_);
  int64_t gamesStarted_ GUARDED_BY(mutex_) = 0;
};
