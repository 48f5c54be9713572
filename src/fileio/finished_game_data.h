#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/hash.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/loc_array.h"
#include "game/types.h"

// One move of a search's visit distribution.
struct PolicyTargetMove {
  Loc loc;
  // 0 to 30000.
  int16_t policyTarget;

  // Spreads the counts over `out`, one entry for each policy position of a dataXLen by dataYLen grid.
  static void fillPolicyTarget(std::span<const PolicyTargetMove> moves, int dataXLen, int dataYLen, int boardXSize,
                               std::span<int16_t> out);
};

// What the search of one turn found.
struct PolicyTarget {
  // Absent outside self-play, and when the search tried no move.
  std::optional<std::vector<PolicyTargetMove>> moves;
  int64_t unreducedNumVisits = 0;
};

// From White's side.
struct ValueTargets {
  float win = 0.0f;
  float loss = 0.0f;
  float noResult = 0.0f;
  float score = 0.0f;
  bool hasLead = false;
  float lead = 0.0f;

  // Win, loss, no result and score from `nextPla`'s side, averaged over the entries from `idx` on. Each entry takes
  // the share `lambda` of the weight that is left, and the last one takes the rest.
  static void fillValueTdTargets(std::span<const ValueTargets> whiteTargets, size_t idx, Player nextPla, double lambda,
                                 std::span<float, 4> out);
};

// The network's own view of a position, without search.
struct RawNNStats {
  double whiteWinLoss = 0.0;
  double whiteScoreMean = 0.0;
  double policyEntropy = 0.0;
};

// A switch of network during a game.
struct NetChange {
  std::string modelName;
  // The number of moves in the game's history at the switch.
  int turnIdx;
};

// A training position beside the line that was played.
struct SidePosition {
  SidePosition(const Board& board, const BoardHistory& hist, Player pla, int numNetChangesSoFar);

  Board board;
  BoardHistory hist;
  Player pla;
  int64_t unreducedNumVisits = 0;
  std::vector<PolicyTargetMove> policyTarget;
  ValueTargets whiteValueTargets;
  RawNNStats rawNNStats;
  float targetWeight = 1.0f;
  float targetWeightUnrounded = 1.0f;
  int numNetChangesSoFar;
};

// How a game began. Training data stores the numbers.
enum class GameMode {
  NORMAL = 0,
  CLEANUP_TRAINING = 1,
  FORK = 2,
  HANDICAP = 3,
  SGF_POS = 4,
  HINT_POS = 5,
  HINT_FORK = 6,
  ASYM = 7,
};

// One engine-against-engine game as the game loop leaves it. Turn k of the per-turn lists is move
// startHist.moveHistory.size() + k of endHist.
struct FinishedGameData {
  std::string bName;
  std::string wName;
  int bIdx = 0;
  int wIdx = 0;

  // The recorded turns begin here, after any extra black stones and opening moves.
  Board startBoard;
  BoardHistory startHist;
  BoardHistory endHist;
  Player startPla = P_BLACK;
  // A random identifier.
  Hash128 gameHash;

  double drawEquivalentWinsForWhite = 0.0;
  Player playoutDoublingAdvantagePla = P_BLACK;
  double playoutDoublingAdvantage = 0.0;
  bool hitTurnLimit = false;

  int numExtraBlack = 0;
  GameMode mode = GameMode::NORMAL;
  int beganInEncorePhase = 0;
  // 1 when the game started from a queued fork.
  int usedInitialPosition = 0;
  // The HA value of the game's SGF record.
  int sgfHandicap = 0;

  // True for self-play. Other games fill only policyTargetsByTurn (without moves) and whiteValueTargetsByTurn.
  bool hasFullData = false;
  std::vector<float> targetWeightByTurn;
  std::vector<float> targetWeightByTurnUnrounded;
  std::vector<PolicyTarget> policyTargetsByTurn;
  // In self-play one entry more than there are turns: the last is the result.
  std::vector<ValueTargets> whiteValueTargetsByTurn;
  std::vector<RawNNStats> rawNNStatsByTurn;

  // The final position, indexed by Loc; each is empty until set.
  Area finalArea;
  Area finalOwnership;
  LocArray<bool> finalSekiPoints;
  LocArray<float> finalWhiteScoring;

  std::vector<SidePosition> sidePositions;
  std::vector<NetChange> netChanges;

  void printDebug(std::ostream& out) const;
};
