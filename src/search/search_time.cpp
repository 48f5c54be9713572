// How much of the clock's budget one search takes.

#include <algorithm>
#include <cmath>

#include "search/search_internal.h"

double SearchCore::recomputeSearchTimeLimit(const TimeControls& timeControls, double timeUsed, double searchFactor,
                                            int64_t numVisits) const {
  const TimeBudget budget = timeControls.getTime(rootBoard, searchParams.lagBuffer);
  const auto roundUp = [&](double limit) {
    return std::min(budget.maxTime, timeControls.roundUpTimeLimitIfNeeded(searchParams.lagBuffer, timeUsed, limit));
  };

  double time = budget.recommendedTime * searchParams.overallocateTimeFactor * getMidgameTimeFactor() *
                getObviousMoveTimeFactor();
  if (time > 1e-20) {
    // The time that the tree already holds is deducted, softly, so that some always remains.
    constexpr double SHARPNESS = 6.0;
    time *=
        std::min(1.0, std::log(1.0 + std::exp(SHARPNESS * (time - effectiveSearchTimeCarriedOver) / time)) / SHARPNESS);
  }
  time = roundUp(time);
  if (isMoveDecided(numVisits, getUpperBoundVisitsLeft(numVisits, timeUsed, time))) time = timeUsed * 0.9999999999;
  return std::min(budget.maxTime, std::max(budget.minTime, roundUp(time)) * searchFactor);
}

// At the speed seen so far, and with a playout under way on every other thread.
double SearchCore::getUpperBoundVisitsLeft(int64_t numVisits, double timeUsed, double timeLimit) const {
  const double timeSearched = timeUsed + effectiveSearchTimeCarriedOver;
  if (numVisits <= 1 || timeSearched < MIN_TIME_TO_JUDGE_SPEED) return UNBOUNDED;
  return std::ceil(static_cast<double>(numVisits) * (timeLimit - timeUsed) / timeSearched +
                   searchParams.numSearchThreads - 1);
}

double SearchCore::getMidgameTimeFactor() const {
  if (searchParams.midgameTimeFactor == 1.0) return 1.0;
  const double relativeArea = rootBoard.x_size * rootBoard.y_size / double{Board::DEFAULT_LEN * Board::DEFAULT_LEN};
  const double turn = getRootTurnNumber();
  const double peakTurn = relativeArea * searchParams.midgameTurnPeakTime;
  const double decayTurns = relativeArea * searchParams.endgameTurnTimeDecay;

  double nearness = 1.0;
  if (turn < peakTurn) nearness = turn / peakTurn;
  if (turn > peakTurn) nearness = decayTurns > 0 ? std::exp(-(turn - peakTurn) / decayTurns) : 0.0;
  return 1.0 + (searchParams.midgameTimeFactor - 1.0) * nearness;
}

// A move is obvious if the policy is sure of it and the search agrees.
double SearchCore::getObviousMoveTimeFactor() const {
  if (searchParams.obviousMovesTimeFactor >= 1.0) return 1.0;
  const auto policy = getPolicySurpriseAndEntropy();
  if (!policy) return 1.0;
  const double obviousness =
      std::min(std::exp(-policy->policyEntropy / searchParams.obviousMovesPolicyEntropyTolerance),
               std::exp(-policy->surprise / searchParams.obviousMovesPolicySurpriseTolerance));
  return 1.0 + (searchParams.obviousMovesTimeFactor - 1.0) * obviousness;
}

// Whether no other move can come near the favourite, even with all the visits that are left.
bool SearchCore::isMoveDecided(int64_t numVisits, double visitsLeft) const {
  const double threshold = searchParams.futileVisitsThreshold;
  if (threshold <= 0 || visitsLeft >= static_cast<double>(numVisits) * threshold || !rootNode) return false;
  const auto selections = getPlaySelectionValues(*rootNode, 1.0, /*allowDirectPolicyMoves=*/false);
  const auto best = std::ranges::max_element(selections, {}, &PlaySelectionValue::value);
  if (selections.empty() || best != std::ranges::max_element(selections, {}, &PlaySelectionValue::visits)) return false;

  // With a temperature, a move matters as long as it has a hundredth of the favourite's chance.
  const double temperature = getChosenMoveTemperature();
  const double share = temperature < 0.001 ? threshold : std::min(threshold, std::pow(0.01, temperature));
  const double visitsNeeded = static_cast<double>(best->visits) * share;
  return std::ranges::none_of(selections, [&](const PlaySelectionValue& other) {
    return &other != &*best && static_cast<double>(other.visits) + visitsLeft >= visitsNeeded;
  });
}
