#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "commands/tools/mining/pos_queue_entry.h"
#include "commands/tools/mining/sgf_filters.h"
#include "commands/tools/mining/surprise.h"
#include "play/game_position.h"

class CompactSgf;
class GameInitializer;
class Logger;
class NNEvaluator;
class PositionFileWriter;
class Rand;
class Search;

struct MiningSettings {
  bool autoKomi = false;
  double gameModeFastThreshold = 0.005;
  double maxPolicy = 1.0;
  double maxAutoKomi = 1000.0;
  double turnWeightLambda = 0.0;
};

// Finds good moves that the network did not expect, and writes the positions before them as hint positions.
// Any number of workers may use it at once, each with a search and a generator of its own.
class DataMine {
 public:
  // All must outlive the mine. The initializer draws the rules, for those of the records are not used.
  struct Services {
    Logger& logger;
    GameInitializer& gameInit;
    NNEvaluator& nnEval;
    PositionFileWriter& writer;
  };

  // The filter's limits on depth and handicap are applied again to what a record really holds.
  DataMine(const Services& services, const MiningSettings& settings, const SgfGameFilter& filter)
      : services_(services), settings_(settings), filter_(filter) {}

  // Game mode: searches the main line lightly, and tests the moves after which their player's prospects rose.
  void processGame(Search& search, Rand& rand, const CompactSgf& sgf, AcceptedPlayers players);
  // Tree mode: tests one move.
  void processTreePosition(Search& search, Rand& rand, const PosQueueEntry& entry);

  // Makes work in progress end soon, as a stop signal does.
  void abandon() { isAbandoned_ = true; }
  // Whether it was abandoned or cannot write its positions.
  bool hasFailed() const;
  bool shouldStop() const;

  int64_t numGamesFiltered() const { return numGamesFiltered_; }
  int64_t numPosesFiltered() const { return numPosesFiltered_; }

 private:
  // What the light searches made of a main line, as far as it could be followed.
  struct Replay {
    std::vector<TurnValues> values;  // Of each position.
    std::vector<float> policyProbs;  // Of the move made there, if there was one.
  };

  // data_mine.cpp
  float evaluateRawPolicy(const GamePosition& position, Loc move) const;
  double drawWeight(double policyProb, Rand& rand, bool markedAsHint) const;
  void recordIfSurprising(Search& search, const GamePosition& position, Sgf::PositionSample sample, bool markedAsHint);
  std::optional<SearchVerdicts> searchAtThreeStrengths(Search& search, const GamePosition& position) const;
  bool provesBetter(Search& search, const GamePosition& position, Loc move, Loc rival) const;

  // data_mine_game.cpp
  bool isMinable(const CompactSgf& sgf, const GamePosition& start) const;
  Replay replayGame(Search& search, const CompactSgf& sgf, GamePosition position) const;
  bool canFollowMove(const CompactSgf& sgf, const GamePosition& position) const;

  const Services services_;
  const MiningSettings settings_;
  const SgfGameFilter filter_;
  std::atomic<bool> isAbandoned_ = false;
  std::atomic<int64_t> numGamesFiltered_ = 0;
  std::atomic<int64_t> numPosesFiltered_ = 0;
};
