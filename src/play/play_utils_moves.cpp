// Random moves and rules, and handicap stones.
#include <array>

#include "core/errors.h"
#include "core/rand.h"
#include "nn/nn_evaluator.h"
#include "play/play_utils.h"
#include "search/search.h"

namespace PlayUtils {
namespace {

constexpr int MIN_FIXED_HANDICAP = 2;
constexpr int MAX_FIXED_HANDICAP = 9;
constexpr int NUM_CORNERS = 4;
// On a side of 7 the star lines are 2, 3 and 4, so stones on the middle lines would touch those in
// the corners. That is why this size stops at four stones.
constexpr int MIN_HANDICAP_BOARD_LEN = 7;

// In ascending order of location, so the pass comes first.
std::vector<Loc> listLegalMoves(const Board& board, const BoardHistory& hist, Player pla, Loc banMove) {
  std::vector<Loc> moves;
  for (int loc = Board::PASS_LOC; loc < board.arraySize(); loc++) {
    // Indices that are not points of the board are left to isLegal to reject. A banMove of
    // NULL_LOC excludes nothing, as it is no legal move.
    if (loc != banMove && hist.isLegal(board, loc, pla)) moves.push_back(loc);
  }
  return moves;
}

// Must run before the board is touched, since the caller promises to leave it alone on failure.
// The upper limit also keeps the placement within its table of eight points plus the centre.
void checkFixedHandicap(int xSize, int ySize, int n) {
  if (xSize < MIN_HANDICAP_BOARD_LEN || ySize < MIN_HANDICAP_BOARD_LEN) {
    throw StringError("Board is too small for fixed handicap");
  }
  // An even side has no middle line, and from the fifth stone on the placement needs one.
  if ((xSize % 2 == 0 || ySize % 2 == 0) && n > NUM_CORNERS) {
    throw StringError("Fixed handicap > 4 is not allowed on boards with even dimensions");
  }
  if ((xSize == MIN_HANDICAP_BOARD_LEN || ySize == MIN_HANDICAP_BOARD_LEN) && n > NUM_CORNERS) {
    throw StringError("Fixed handicap > 4 is not allowed on boards with size 7");
  }
  if (n < MIN_FIXED_HANDICAP) throw StringError("Fixed handicap < 2 is not allowed");
  if (n > MAX_FIXED_HANDICAP) throw StringError("Fixed handicap > 9 is not allowed");
}

// The three lines along one side on which star points lie.
struct StarLines {
  explicit StarLines(int size) : low(size >= 13 ? 3 : 2), mid(size / 2), high(size - 1 - low) {}

  int low;
  int mid;
  int high;
};

}  // namespace

Loc chooseRandomLegalMove(const Board& board, const BoardHistory& hist, Player pla, Rand& rand, Loc banMove) {
  const std::vector<Loc> moves = listLegalMoves(board, hist, pla, banMove);
  return moves.empty() ? Board::NULL_LOC : rand.nextOneOf(moves);
}

// The moves are listed once and drawn with replacement, so the same move may appear several times.
// They are alternatives for one position, not a sequence to play. The count sizes the vector and
// must not be negative.
std::vector<Loc> chooseRandomLegalMoves(const Board& board, const BoardHistory& hist, Player pla, Rand& rand,
                                        int count) {
  const std::vector<Loc> moves = listLegalMoves(board, hist, pla, Board::NULL_LOC);
  if (moves.empty()) return {};
  std::vector<Loc> chosen(count);
  for (Loc& loc : chosen) loc = rand.nextOneOf(moves);
  return chosen;
}

// The output must come from this very position and player. Moves and probabilities are collected
// in step, so an index into one fits the other. They need not add up to 1: at a temperature of
// 0.5, policies of 0.6 and 0.3 weigh 0.36 and 0.09, which gives chances of 80% and 20%.
Loc chooseRandomPolicyMove(const NNOutput& nnOutput, const Board& board, const BoardHistory& hist, Player pla,
                           Rand& rand, const PolicyDraw& draw) {
  std::vector<Loc> moves;
  std::vector<double> probs;
  const auto consider = [&](Loc loc) {
    const float prob = nnOutput.policyProbs.atLoc(loc);
    // Written as a negation so that a NaN is dropped along with zero and negative entries.
    if (loc == draw.banMove || !(prob > 0.0f) || !hist.isLegal(board, loc, pla)) return;
    moves.push_back(loc);
    probs.push_back(prob);
  };
  for (Loc loc : board.points()) consider(loc);
  if (draw.allowPass) consider(Board::PASS_LOC);
  return moves.empty() ? Board::NULL_LOC : moves[Search::chooseIndexWithTemperature(rand, probs, draw.temperature)];
}

Rules genRandomRules(Rand& rand) {
  Rules rules;
  rules.koRule = rand.nextOneOf(std::array{KoRule::SIMPLE, KoRule::POSITIONAL, KoRule::SITUATIONAL});
  rules.scoringRule = rand.nextOneOf(std::array{ScoringRule::AREA, ScoringRule::TERRITORY});
  rules.taxRule = rand.nextOneOf(std::array{TaxRule::NONE, TaxRule::SEKI, TaxRule::ALL});
  rules.multiStoneSuicideLegal = rand.nextBool(0.5);
  // Needs the scoring rule drawn above. A button comes up in a quarter of all draws, and territory
  // scoring uses up no random number for it.
  rules.hasButton = rules.scoringRule == ScoringRule::AREA && rand.nextBool(0.5);
  return rules;
}

void playExtraBlack(Search& bot, int numExtraBlack, Board& board, BoardHistory& hist, double temperature, Rand& rand) {
  // A copy, because the history that holds these rules is cleared in the loop.
  const Rules rules = hist.rules;
  const EvalInputParams inputParams{.drawEquivalentWinsForWhite = bot.getParams().drawEquivalentWinsForWhite};
  NNResultBuf buf;
  for (int i = 0; i < numExtraBlack; i++) {
    bot.getNNEvaluator().evaluate(board, hist, P_BLACK, inputParams, buf, /*skipCache=*/false,
                                  /*includeOwnerMap=*/false);
    const Loc loc = chooseRandomPolicyMove(*buf.result, board, hist, P_BLACK, rand,
                                           {.temperature = temperature, .allowPass = false});
    if (loc == Board::NULL_LOC) break;
    hist.makeBoardMoveAssumeLegal(board, loc, P_BLACK);
    // Clearing after each stone makes it part of the starting position and keeps Black on move.
    // The next evaluation then sees a fresh position instead of several black moves in a row.
    hist.clear(board, P_BLACK, rules, 0);
  }
  bot.setPosition(P_BLACK, board, hist);
}

void placeFixedHandicap(Board& board, int n) {
  checkFixedHandicap(board.x_size, board.y_size, n);
  const StarLines x(board.x_size);
  const StarLines y(board.y_size);
  const std::pair<int, int> cornersThenSides[] = {
      {x.low, y.high}, {x.high, y.low}, {x.low, y.low}, {x.high, y.high},
      {x.low, y.mid},  {x.high, y.mid}, {x.mid, y.low}, {x.mid, y.high},
  };
  // The sides are filled in pairs, and the odd stone goes in the centre.
  const bool usesCentre = n > NUM_CORNERS && n % 2 == 1;

  board = Board(board.x_size, board.y_size);
  // Five stones take the four corners and the centre, six the corners and the left and right
  // sides, seven those six points and the centre.
  for (const auto& [column, row] : std::span(cornersThenSides).first(usesCentre ? n - 1 : n)) {
    board.setStone(Location::getLoc(column, row, board.x_size), C_BLACK);
  }
  if (usesCentre) board.setStone(Location::getLoc(x.mid, y.mid, board.x_size), C_BLACK);
}

}  // namespace PlayUtils
