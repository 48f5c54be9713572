// Testing one move, which is all of tree mode and the last step of game mode.
#include "commands/tools/mining/data_mine.h"

#include <cmath>

#include "commands/stop_signal.h"
#include "commands/tools/mining/position_file_writer.h"
#include "commands/tools/mining/position_search.h"
#include "nn/nn_evaluator.h"
#include "play/game_initializer.h"
#include "search/search.h"

namespace {

// Positions with fewer stones than this are dropped before any of the three searches is spent on
// them.
constexpr int MIN_STONES = 6;
// The quick and medium searches run at these fractions of the full one, whose factor is 1.
constexpr double QUICK_SEARCH_FACTOR = 0.04;
constexpr double MEDIUM_SEARCH_FACTOR = 0.2;
constexpr double MIN_UTILITY_GAIN = 0.01;
constexpr double MIN_WEIGHT_TO_WRITE = 0.1;

}  // namespace

bool DataMine::hasFailed() const {
  return isAbandoned_ || services_.writer.hasFailed();
}

bool DataMine::shouldStop() const {
  // Checked at the start of the costly steps, so that workers finish early without an error of
  // their own.
  return StopSignal::received() || hasFailed();
}

// Replays the entry's moves from its board under freshly drawn rules, then tests the hint move. An
// entry without a board, or with an illegal move on the way, is dropped silently.
void DataMine::processTreePosition(Search& search, Rand& rand, const PosQueueEntry& entry) {
  if (shouldStop() || !entry.board) return;
  Sgf::PositionSample sample = entry.toSample();
  GamePosition position = GamePosition::startingAt(sample.board, sample.nextPla, services_.gameInit.createRules());
  for (const Move& move : sample.moves) {
    if (!position.isLegal(move)) return;
    position.play(move);
  }
  if (!position.isLegal(sample.hintLoc)) return;

  // Must come before the policy is read, because the network evaluates the position together with
  // its history, which carries the komi.
  if (settings_.autoKomi) makeKomiEven(search, services_.logger, position, rand);
  // From here the weight holds the move's surprise. recordIfSurprising later replaces it with the
  // final weight.
  sample.weight = drawWeight(evaluateRawPolicy(position, sample.hintLoc), rand, entry.markedAsHintPos);
  if (sample.weight > 0.0) recordIfSurprising(search, position, std::move(sample), entry.markedAsHintPos);
}

float DataMine::evaluateRawPolicy(const GamePosition& position, Loc move) const {
  NNResultBuf buf;
  services_.nnEval.evaluate(position.board, position.hist, position.pla, EvalInputParams(), buf, /*skipCache=*/true,
                            /*includeOwnerMap=*/false);
  return buf.result->policyProbs.atLoc(move);
}

// A move above the policy limit gets zero, which makes the caller skip it. With a limit of 0.3, a
// policy of 0.4 is dropped while exactly 0.3 still gets a computed weight.
double DataMine::drawWeight(double policyProb, Rand& rand, bool markedAsHint) const {
  return policyProb > settings_.maxPolicy ? 0.0 : computeSurpriseWeight(policyProb, rand, markedAsHint);
}

// The sample leads to the position, and holds the move as its hint and the move's surprise as its weight.
void DataMine::recordIfSurprising(Search& search, const GamePosition& position, Sgf::PositionSample sample,
                                  bool markedAsHint) {
  if (shouldStop()) return;
  if (std::abs(position.hist.rules.komi) > settings_.maxAutoKomi ||
      position.hist.computeNumHandicapStones() > filter_.maxHandicap) {
    numPosesFiltered_++;
    return;
  }
  if (position.board.numStonesOnBoard() < MIN_STONES) return;

  const std::optional<SearchVerdicts> verdicts = searchAtThreeStrengths(search, position);
  if (!verdicts) return;
  const Loc move = sample.hintLoc;
  const Loc bestMove = verdicts->full.bestMove;
  // If the full search prefers another move, an unmarked move must still win a direct comparison.
  // A marked one is kept regardless.
  if (bestMove != move && !markedAsHint && !provesBetter(search, position, move, bestMove)) return;

  // The old weight is read as the surprise before being overwritten. With a lambda of 0.01, turn
  // 100 scales by about 0.37, so a difficulty of 0.5 gives 0.18 and is written, while 0.25 gives
  // 0.09 and is not.
  sample.weight = std::exp(-sample.initialTurnNumber * settings_.turnWeightLambda) *
                  verdicts->computeDifficulty(move, sample.weight);
  if (sample.weight > MIN_WEIGHT_TO_WRITE) services_.writer.write(sample);
}

std::optional<SearchVerdicts> DataMine::searchAtThreeStrengths(Search& search, const GamePosition& position) const {
  SearchVerdicts verdicts;
  // The pairs refer to the fields of verdicts, so assigning to verdict in the loop fills the
  // returned value.
  const std::pair<double, SearchVerdict&> searches[] = {
      {QUICK_SEARCH_FACTOR, verdicts.quick}, {MEDIUM_SEARCH_FACTOR, verdicts.medium}, {1.0, verdicts.full}};
  for (const auto& [factor, verdict] : searches) {
    const auto values = searchPositionForRootValues(search, services_.logger, position, {.factor = factor});
    if (!values) return std::nullopt;
    // The chosen move is read from the search itself, so it must be taken before the next round
    // reuses that search.
    verdict = {.bestMove = search.getChosenMoveLoc(), .utility = values->utility};
  }
  return verdicts;
}

// Gives each of the two moves a full search of its own.
bool DataMine::provesBetter(Search& search, const GamePosition& position, Loc move, Loc rival) const {
  const auto afterRival = searchPositionForRootValues(search, services_.logger, position, {.afterMove = rival});
  // A search without values proves nothing, so the move is rejected.
  if (!afterRival) return false;
  const auto afterMove = searchPositionForRootValues(search, services_.logger, position, {.afterMove = move});
  return afterMove && isBetterFor(position.pla, afterMove->utility, afterRival->utility, MIN_UTILITY_GAIN);
}
