/*
 * Turns the raw outputs of a network into probabilities over the legal moves and into values,
 * scores and ownership from white's side. The policy goes through a softmax over the listed legal
 * moves alone. Values are first worked out for the player to move, by a function that depends on
 * the model version, and change sides only in the last step. Policy and values are checked before
 * anything is stored, so a failure there leaves the caller's data as it was.
 */
#include "nn/postprocess.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iostream>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "nn/model_version.h"
#include "nn/score_value.h"

namespace NNPostprocess {
namespace {

// A corner sequence that networks misjudge, from the side of the player to move: X is an own stone, O an opposing one,
// and * the move to avoid, whatever stands there.
constexpr int DAGGER_MIN_BOARD_LEN = 13;
// The first character is the corner point of the board, and a dot demands an empty point.
constexpr std::string_view DAGGER_PATTERN[] = {
    "........",  //
    "........",  //
    "..OX....",  //
    "..OX....",  //
    "........",  //
    ".OX.....",  //
    ".*......",  //
    "........",  //
    "........",  //
};
// Three independent bits, one to swap the axes and one to mirror each of them, give the eight ways
// to lay the pattern into a corner.
constexpr int NUM_ORIENTATIONS = 8;

// The move to avoid if the pattern lies on the board in this orientation, else the null location.
Loc matchDaggerPattern(const Board& board, Player pla, int orientation) {
  Loc move = Board::NULL_LOC;
  for (int row = 0; row < std::ssize(DAGGER_PATTERN); row++) {
    for (int column = 0; column < std::ssize(DAGGER_PATTERN[row]); column++) {
      int x = column;
      int y = row;
      // The swap comes before the mirrors, which need the length of the side that a coordinate
      // ends up on. On a 19 by 19 board the star, at column 1 and row 6, goes to x 12, y 1 in
      // orientation 3.
      if ((orientation & 1) != 0) std::swap(x, y);
      if ((orientation & 2) != 0) x = board.x_size - 1 - x;
      if ((orientation & 4) != 0) y = board.y_size - 1 - y;
      const Loc loc = Location::getLoc(x, y, board.x_size);
      const char cell = DAGGER_PATTERN[row][column];
      if (cell == '*') {
        // The scan goes on, since the rest of the pattern must match too.
        move = loc;
      } else if (board.colors[loc] != (cell == '.' ? C_EMPTY : cell == 'X' ? pla : opponentOf(pla))) {
        return Board::NULL_LOC;
      }
    }
  }
  return move;
}

// Lists the legal moves by their index in the policy, in order.
void listLegalMoves(const NNPolicy& policy, const Position& position, const EvalInputParams& params,
                    std::vector<int>& legal) {
  const auto& [board, history, pla] = position;
  legal.resize(policy.values().size());
  int numLegal = 0;
  int index = 0;
  const auto consider = [&](Loc loc) {
    // Written for every move, but the count advances only for a legal one, so the next move
    // overwrites an illegal one: if 0 and 2 are legal and 1 is not, the list is 0, 2. The running
    // index relies on the board's points coming in the order of the policy, with the pass last.
    legal[numLegal] = index++;
    numLegal += position.history.isLegal(position.board, loc, position.nextPlayer) ? 1 : 0;
  };
  for (Loc loc : board.points()) consider(loc);
  consider(Board::PASS_LOC);
  legal.resize(numLegal);

  if (!params.avoidQXVDaggerHack || std::min(board.x_size, board.y_size) < DAGGER_MIN_BOARD_LEN) return;
  for (int orientation = 0; orientation < NUM_ORIENTATIONS; orientation++) {
    const Loc move = matchDaggerPattern(board, pla, orientation);
    // A matched move that is already illegal, such as one on a stone, is not in the list, and
    // nothing is erased.
    if (move != Board::NULL_LOC) std::erase(legal, policy.indexOfMove(move));
  }
}

// The numbers go to standard error only; the exception carries just the message.
[[noreturn]] void failNonfiniteValue(std::initializer_list<double> values) {
  const char* message = "Got nonfinite for nneval value";
  std::cerr << message << '\n';
  const char* separator = "";
  for (double value : values) std::cerr << std::exchange(separator, " ") << value;
  std::cerr << std::endl;
  throw StringError(message);
}

// As the floats in which they will be stored.
bool allFinite(std::initializer_list<double> values) {
  // A double such as 1e39 is finite but too large for a float, so it is refused.
  return std::ranges::all_of(values, [](double value) { return std::isfinite(static_cast<float>(value)); });
}

double softplus(double x) {
  // Above 40 the exact result exceeds x by less than 1e-17, and for very large x the exponential
  // would overflow. A NaN takes the other branch and stays NaN, for the later check to find.
  return x > 40.0 ? x : std::log(1.0 + std::exp(x));
}

// All from the side of the player to move.
struct MoverValues {
  // Real estimates of time and error come from a softplus and cannot be negative, so -1 is free to
  // mark a missing one.
  static constexpr double NOT_ESTIMATED = -1.0;

  double win = 0.0;
  double loss = 0.0;
  double noResult = 0.0;
  double scoreMean = 0.0;
  double scoreMeanSq = 0.0;
  double lead = 0.0;
  double timeLeft = NOT_ESTIMATED;
  double winlossError = NOT_ESTIMATED;
  double scoreError = NOT_ESTIMATED;
};

// A copy, so that the no-result logit can be lowered without touching the raw outputs.
struct OutcomeLogits {
  explicit OutcomeLogits(const RawValues& raw)
      : win(raw.logits[RawValues::WIN]),
        loss(raw.logits[RawValues::LOSS]),
        noResult(raw.logits[RawValues::NO_RESULT]) {}

  double win;
  double loss;
  double noResult;
};

// Sets the three probabilities, which are not finite if the logits are unusable.
MoverValues softmaxOfOutcomes(const OutcomeLogits& logits, bool noResultIsPossible) {
  // Taking off the largest logit makes its exponential 1, so none overflows. Logits 2, 1, 0 give
  // 1, 0.368, 0.135 and, divided by their sum, 0.665, 0.245, 0.090.
  const double maxLogit = std::max({logits.win, logits.loss, logits.noResult});
  const double win = std::exp(logits.win - maxLogit);
  const double loss = std::exp(logits.loss - maxLogit);
  // An impossible no-result still takes part in the maximum above, so the caller has to lower its
  // logit first; otherwise a large one could push both other weights to zero.
  const double noResult = noResultIsPossible ? std::exp(logits.noResult - maxLogit) : 0.0;
  const double sum = win + loss + noResult;
  return {.win = win / sum, .loss = loss / sum, .noResult = noResult / sum};
}

// The one score output of version 3 is the tangent of a score value.
MoverValues valuesOfVersion3(const RawValues& raw, const Board& board) {
  constexpr double SCORE_SCALE = 2.0;
  const OutcomeLogits logits(raw);
  MoverValues values = softmaxOfOutcomes(logits, /*noResultIsPossible=*/true);
  const double scoreValue = std::atan(raw.scoreValues[RawValues::SCORE_MEAN]) * (2.0 * std::numbers::inv_pi);
  if (!allFinite({values.win, scoreValue})) failNonfiniteValue({logits.win, logits.loss, logits.noResult, scoreValue});

  // Undoes the arctangent on a curve stretched by twice the board's side: on 19 by 19, an output
  // of 1 becomes the score value 0.5 and then 38 points. Despite the function's name, the score is
  // still the mover's.
  const auto score =
      static_cast<float>(ScoreValue::approxWhiteScoreOfScoreValueSmooth(scoreValue, 0.0, SCORE_SCALE, board));
  values.scoreMean = score;
  // There is no spread output here, so the score counts as certain. Time and errors keep their
  // mark as missing.
  values.scoreMeanSq = score * score;
  values.lead = score;
  return values;
}

MoverValues valuesOfLaterVersion(const RawValues& raw, int modelVersion, const Rules& rules) {
  constexpr double POINTS_PER_UNIT = 20.0;
  constexpr double TIME_PER_UNIT = 40.0;
  constexpr double IMPOSSIBLE_OUTCOME_PENALTY = 100000.0;
  constexpr int FIRST_VERSION_WITH_LEAD = 8;
  constexpr int FIRST_VERSION_WITH_SQUARED_ERRORS = 10;

  const bool noResultIsPossible = rules.koRule == KoRule::SIMPLE || rules.scoringRule == ScoringRule::TERRITORY;
  OutcomeLogits logits(raw);
  if (!noResultIsPossible) logits.noResult -= IMPOSSIBLE_OUTCOME_PENALTY;
  MoverValues values = softmaxOfOutcomes(logits, noResultIsPossible);

  // The network's scores suppose that the game has a result; without one the score is 0.
  const double resultProb = 1.0 - values.noResult;
  const double mean = POINTS_PER_UNIT * raw.scoreValues[RawValues::SCORE_MEAN];
  const double spread = POINTS_PER_UNIT * softplus(raw.scoreValues[RawValues::SCORE_SPREAD]);
  const double lead =
      modelVersion >= FIRST_VERSION_WITH_LEAD ? POINTS_PER_UNIT * raw.scoreValues[RawValues::LEAD] : mean;
  values.scoreMean = mean * resultProb;
  // The mean square is the variance plus the squared mean. A mean of 3 and a spread of 4 points
  // give 25, and with a no-result probability of 0.2 that becomes 20, and the mean 2.4.
  values.scoreMeanSq = (spread * spread + mean * mean) * resultProb;
  values.lead = lead * resultProb;

  const double timeLeft = TIME_PER_UNIT * softplus(raw.scoreValues[RawValues::TIME_LEFT]);
  const double winlossOutput = softplus(raw.scoreValues[RawValues::WINLOSS_ERROR]);
  const double scoreOutput = softplus(raw.scoreValues[RawValues::SCORE_ERROR]);
  const bool squared = modelVersion >= FIRST_VERSION_WITH_SQUARED_ERRORS;
  // From version 10 the outputs are squared errors, hence the roots: a softplus of 1 means a
  // winloss error of 0.5, where an older model's means 1.
  const double winlossError = squared ? std::sqrt(0.25 * winlossOutput) : winlossOutput;
  const double scoreError = squared ? std::sqrt(30.0 * scoreOutput) : 10.0 * scoreOutput;

  // Time and errors are checked for every version; outputs that a model lacks are 0 and pass.
  if (!allFinite({values.win, values.scoreMean, values.scoreMeanSq, values.lead, timeLeft, winlossError, scoreError})) {
    failNonfiniteValue({logits.win, logits.loss, logits.noResult, values.scoreMean, values.scoreMeanSq, values.lead,
                        timeLeft, winlossError, scoreError});
  }
  if (NNModelVersion::hasShorttermErrorOutputs(modelVersion)) {
    values.timeLeft = timeLeft;
    values.winlossError = winlossError;
    values.scoreError = scoreError;
  }
  return values;
}

}  // namespace

bool normalisePolicy(NNPolicy& policy, const Position& position, const EvalInputParams& params) {
  constexpr float LOWEST_MAX_LOGIT = -1e25f;
  // Per thread, and not re-entrant: nothing called while they are in use normalises a policy.
  thread_local std::vector<int> legal;
  thread_local std::vector<float> weights;
  listLegalMoves(policy, position, params, legal);
  // The two lists run in parallel: weights[i] belongs to the policy entry legal[i].
  weights.resize(legal.size());

  const std::span<float> values = policy.values();
  const float inverseTemperature = 1.0f / params.nnPolicyTemperature;
  // This floor keeps the maximum finite when every logit is minus infinity; all weights then
  // become 0 and the moves end up equal. A NaN logit does not change the maximum but reaches the
  // sum, which is checked.
  float maxLogit = LOWEST_MAX_LOGIT;
  for (size_t i = 0; i < legal.size(); i++) {
    weights[i] = values[legal[i]] * inverseTemperature;
    maxLogit = std::max(maxLogit, weights[i]);
  }
  float sum = 0.0f;
  for (float& weight : weights) {
    weight = std::exp(weight - maxLogit);
    sum += weight;
  }
  if (!std::isfinite(sum)) {
    const char* message = "Got nonfinite for policy sum";
    std::cerr << message << std::endl;
    position.history.printDebugInfo(std::cerr, position.board);
    throw StringError(message);
  }

  const bool hasWeight = sum > 0.0f;
  for (float& weight : weights) weight = hasWeight ? weight / sum : 1.0f / static_cast<float>(legal.size());
  // Comes after the logits have been read, and before the legal entries are written over it. Moves
  // struck out for the pattern thus count as illegal too.
  std::ranges::fill(values, NNPolicy::ILLEGAL);
  for (size_t i = 0; i < legal.size(); i++) values[legal[i]] = weights[i];
  return hasWeight;
}

void convertValues(const RawValues& raw, int modelVersion, const Position& position, NNOutput& output) {
  if (modelVersion < NNModelVersion::OLDEST_MODEL_VERSION || modelVersion > NNModelVersion::LATEST_MODEL_VERSION) {
    throw StringError("NNEval value postprocessing not implemented for model version");
  }
  const MoverValues values = modelVersion == 3 ? valuesOfVersion3(raw, position.board)
                                               : valuesOfLaterVersion(raw, modelVersion, position.history.rules);
  // For black, win and loss trade places and the mean and lead change sign, so a mover's lead of 3
  // is stored as -3. The mean square, no-result, time and errors are the same from either side.
  const bool whiteMoves = position.nextPlayer == P_WHITE;
  output.whiteWinProb = static_cast<float>(whiteMoves ? values.win : values.loss);
  output.whiteLossProb = static_cast<float>(whiteMoves ? values.loss : values.win);
  output.whiteNoResultProb = static_cast<float>(values.noResult);
  output.whiteScoreMean = static_cast<float>(whiteMoves ? values.scoreMean : -values.scoreMean);
  output.whiteScoreMeanSq = static_cast<float>(values.scoreMeanSq);
  output.whiteLead = static_cast<float>(whiteMoves ? values.lead : -values.lead);
  output.varTimeLeft = static_cast<float>(values.timeLeft);
  output.shorttermWinlossError = static_cast<float>(values.winlossError);
  output.shorttermScoreError = static_cast<float>(values.scoreError);
}

// Works in place, so the points before a NaN are already converted when it throws.
void convertOwnership(NNOwnerMap& ownership, Player nextPlayer) {
  for (float& owner : ownership.values()) {
    // Infinities may pass, since tanh takes them to 1 or -1.
    if (std::isnan(owner)) failNonfiniteValue({owner});
    owner = nextPlayer == P_WHITE ? std::tanh(owner) : -std::tanh(owner);
  }
}

}  // namespace NNPostprocess
