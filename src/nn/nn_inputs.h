#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/hash.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"

// The settings, besides the position, that change what the network is asked or how its answer is read.
struct EvalInputParams {
  static constexpr int ANY_SYMMETRY = -1;

  double drawEquivalentWinsForWhite = 0.5;
  bool conservativePass = false;  // hide the last moves from the network when a pass would end the game
  double playoutDoublingAdvantage = 0.0;
  float nnPolicyTemperature = 1.0f;
  bool avoidQXVDaggerHack = false;  // forbid the move of one corner pattern
  int symmetry = ANY_SYMMETRY;      // 0 to 7, or left to the evaluator; not part of the cache key
};

// What the network is told about a position, always from the side of the player to move. An inputs version outside the
// range throws asserted_unreachable.
namespace NNInputs {

constexpr int OLDEST_INPUTS_VERSION = 3;
constexpr int LATEST_INPUTS_VERSION = 7;
constexpr int MAX_GLOBAL_FEATURES = 19;

int numSpatialFeatures(int inputsVersion);
int numGlobalFeatures(int inputsVersion);

// The key under which an evaluation is cached: it covers the position, the rules and the settings.
Hash128 computeNNHash(const Board& board, const BoardHistory& hist, Player nextPla, const EvalInputParams& params);

// The features of a position, independent of any grid. Spatial features are 0 or 1, so each is kept as a bit.
struct Features {
  std::vector<uint32_t> points;  // the board in reading order; bit c is channel c
  std::array<float, MAX_GLOBAL_FEATURES> globals{};
};

// Overwrites `features`, reusing its memory.
void computeFeatures(int inputsVersion, const Board& board, const BoardHistory& hist, Player nextPla,
                     const EvalInputParams& params, Features& features);

// How a spatial row lies in memory: [y][x][channel] with useNHWC, else [channel][y][x].
struct RowLayout {
  int nnXLen = 0;
  int nnYLen = 0;
  bool useNHWC = true;
};

// Writes the features as floats on a whole grid, which the board must fit; off the board everything is 0. The rows hold
// at least numSpatialFeatures * nnXLen * nnYLen and numGlobalFeatures floats.
void fillRow(int inputsVersion, const Board& board, const BoardHistory& hist, Player nextPla,
             const EvalInputParams& params, const RowLayout& layout, std::span<float> rowSpatial,
             std::span<float> rowGlobal);

// Told a stone, its grid position and, for the first stone of a chain with two liberties, the moves that capture it.
using LadderVisitor = std::function<void(Loc loc, int pos, const std::vector<Loc>& workingMoves)>;

// The working memory of ladder reading, which its owner keeps from one board to the next so that it allocates nothing.
struct LadderScratch {
  enum class Verdict : uint8_t { UNREAD, CAPTURED, ESCAPES };

  Board board;  // reading plays and undoes moves
  LocArray<Verdict> verdictOfHead;
  std::vector<Loc> workingMoves;
};

// Visits, in reading order, every stone whose chain has one or two liberties and can be captured in a ladder. The
// visitor is shown `scratch.workingMoves`, and may read ladders itself with any other scratch.
void visitLadderedChains(const Board& board, int nnXLen, LadderScratch& scratch, const LadderVisitor& visit);

// What visitLadderedChains finds on a board.
struct Ladders {
  std::vector<int> stones;     // by their place in the board's reading order
  std::vector<Move> captures;  // the working moves, each with its attacker
};

// The latest results are remembered for all threads, since the boards before a position have mostly been evaluated
// themselves. The reference is to the calling thread's copy, good until its next call.
const Ladders& readLadders(const Board& board);

// What each location counts for white: 1 in white's area, -1 in black's, else 0. A group tax is spread over the points
// of each region that hold no stone of its owner. `area` and `scoring` are indexed by location, and `scoring` is
// cleared over its whole length.
void fillScoring(const Board& board, std::span<const Color> area, bool groupTax, std::span<float> scoring);

}  // namespace NNInputs
