/*
 * Turns searches and finished games into training numbers. Per turn, the search's child values
 * become policy counts and its node values become value targets. At the end, recordFinalTargets
 * scores the last position and appends one more value target, so the record then holds one more
 * target than there are turns. Only after that can reweightBySurprise run, because it averages
 * backward from that last entry. It shifts weight between turns by how far the network's raw
 * opinion was from the search and from what followed, and it rewrites the record's weights in
 * place.
 */
#include "play/training_targets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "nn/nn_inputs.h"
#include "nn/score_value.h"
#include "play/game_context.h"

namespace Play {
namespace {

// Large enough that rounding loses little, and small enough for 16 bits.
constexpr double MIN_TOP_POLICY_COUNT = 10.0;
// Counts are stored as int16_t, which ends at 32767.
constexpr double MAX_POLICY_COUNT = 30000.0;

// A turn is judged by the values of the next this many turns for each point of the board.
constexpr double SURPRISE_HORIZON_PER_POINT = 0.016;
// Below this average, value surprise is mostly noise and gets less than its share.
constexpr double FULL_SHARE_VALUE_SURPRISE = 0.01;
// A cheap search earns weight only by what its policy surprise has above this multiple of the average.
constexpr double CHEAP_SEARCH_SURPRISE_FACTOR = 1.5;

// Win, loss and no result.
using Outcomes = std::array<double, 3>;

Outcomes outcomesOf(const ValueTargets& targets) {
  return {targets.win, targets.loss, targets.noResult};
}

// The Kullback-Leibler divergence in nats: 0 when the two agree, larger the less the prediction
// expected what came. An outcome with no actual probability adds nothing, which is the limit of x
// log x at 0. The floor under the prediction keeps the logarithm finite when the network gave 0 to
// something that happened.
double divergence(const Outcomes& actual, const Outcomes& predicted) {
  constexpr double TINY = 1e-100;
  double sum = 0.0;
  for (size_t i = 0; i < actual.size(); i++) {
    if (actual[i] > TINY) sum += actual[i] * (std::log(actual[i]) - std::log(std::max(predicted[i], TINY)));
  }
  return sum;
}

// Walks from the last turn to the first, keeping a running average of outcomes that starts at the
// final result. Each turn is first blended into the average and then compared with the network's
// raw values for that turn. On a 19x19 board the step is 1 / (1 + 361 * 0.016), about 0.15, so a
// turn is judged mostly by the next six or seven.
std::vector<double> computeValueSurprises(const FinishedGameData& record, std::span<const TurnSurprise> turns) {
  const double step = 1.0 / (1.0 + record.startBoard.x_size * record.startBoard.y_size * SURPRISE_HORIZON_PER_POINT);
  Outcomes future = outcomesOf(record.whiteValueTargetsByTurn.back());
  std::vector<double> surprises(turns.size());
  for (size_t k = turns.size(); k-- > 0;) {
    const Outcomes now = outcomesOf(record.whiteValueTargetsByTurn[k]);
    for (size_t i = 0; i < future.size(); i++) future[i] += (now[i] - future[i]) * step;
    const ReportedSearchValues& raw = turns[k].rawValues;
    // The cap keeps one badly misjudged turn from claiming nearly all the weight; rounding can
    // also push the sum slightly below 0.
    surprises[k] = std::clamp(divergence(future, {raw.winValue, raw.lossValue, raw.noResultValue}), 0.0, 1.0);
  }
  return surprises;
}

template <typename List>
double sumOf(const List& values) {
  // The start value 0.0 makes the sum a double even when the list holds floats.
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// What each turn may claim of the weight that goes by policy surprise.
std::vector<double> computePolicyClaims(std::span<const float> weights, std::span<const TurnSurprise> turns) {
  std::vector<double> claims(turns.size());
  for (size_t k = 0; k < turns.size(); k++) claims[k] = weights[k] * turns[k].policySurprise;
  // The average surprise per unit of weight. It divides by the total weight, so the caller has to
  // rule out a total of 0 first.
  const double threshold = CHEAP_SEARCH_SURPRISE_FACTOR * (sumOf(claims) / sumOf(weights));
  for (size_t k = 0; k < turns.size(); k++) {
    // The part of a turn's weight missing from 1 earns only the excess. With an average of 0.2 the
    // threshold is 0.3, so a turn of weight 0 and surprise 0.5 claims 0.2, while one of weight 1
    // claims its full 0.5.
    claims[k] += (1.0 - weights[k]) * std::max(0.0, turns[k].policySurprise - threshold);
  }
  return claims;
}

// Reads the winner and final score, so the history must have been scored already. A draw is split
// by the draw setting, and win and loss add up to 1. With the game over, the lead is the score
// itself.
ValueTargets getTargetsOfScoredGame(const BoardHistory& hist, double drawEquivalentWinsForWhite) {
  const auto win = static_cast<float>(ScoreValue::winValueOfWinner(hist.winner, drawEquivalentWinsForWhite));
  const auto score = static_cast<float>(
      ScoreValue::drawAdjustedScore(hist.finalWhiteMinusBlackScore, drawEquivalentWinsForWhite, hist));
  return {.win = win, .loss = 1.0f - win, .score = score, .hasLead = true, .lead = score};
}

// A seki point is one that the area calculation gives to a player but the independent-life
// calculation leaves empty.
void recordFinalAreas(const GamePosition& end, FinishedGameData& record) {
  const bool suicideLegal = end.hist.rules.multiStoneSuicideLegal;
  end.board.calculateArea(record.finalArea, {.nonPassAliveStones = true,
                                             .safeBigTerritories = true,
                                             .unsafeBigTerritories = true,
                                             .multiStoneSuicideLegal = suicideLegal});
  Area independentLife;
  end.board.calculateIndependentLifeArea(independentLife, {.multiStoneSuicideLegal = suicideLegal});
  for (Loc loc : end.board.points()) {
    record.finalSekiPoints[loc] = isPlayer(record.finalArea[loc]) && independentLife[loc] == C_EMPTY;
  }
}

}  // namespace

// Scales down only, since the divisor starts at the maximum. A top value of 60000 halves every
// count, so 500 becomes 250, while a top value of 800 leaves all values as they are apart from
// rounding.
std::vector<PolicyTargetMove> extractPolicyTarget(const Search& bot, const SearchNode& node) {
  const std::vector<PlaySelectionValue> selections =
      bot.getPlaySelectionValues(node, MIN_TOP_POLICY_COUNT, /*allowDirectPolicyMoves=*/false);
  double top = MAX_POLICY_COUNT;
  for (const PlaySelectionValue& selection : selections) top = std::max(top, selection.value);

  std::vector<PolicyTargetMove> target;
  target.reserve(selections.size());
  for (const PlaySelectionValue& selection : selections) {
    target.push_back({selection.move, static_cast<int16_t>(std::round(MAX_POLICY_COUNT / top * selection.value))});
  }
  return target;
}

ValueTargets extractValueTargets(const Search& bot, const SearchNode& node) {
  const ReportedSearchValues values = bot.getNodeValues(node).value_or(ReportedSearchValues());
  return {.win = static_cast<float>(values.winValue),
          .loss = static_cast<float>(values.lossValue),
          .noResult = static_cast<float>(values.noResultValue),
          .score = static_cast<float>(values.expectedScore)};
}

// The entropy is in nats. Entries below 1e-30 are skipped, which keeps zero and negative ones away
// from the logarithm.
RawNNStats getRawNNWinLossScoreAndPolicyEntropy(const Search& bot, const GamePosition& position) {
  const std::shared_ptr<const NNOutput> output = evaluateRaw(bot, position);
  double entropy = 0.0;
  for (double prob : output->policyProbs.values()) {
    if (prob >= 1e-30) entropy -= prob * std::log(prob);
  }
  return {.whiteWinLoss = output->whiteWinProb - output->whiteLossProb,
          .whiteScoreMean = output->whiteScoreMean,
          .policyEntropy = entropy};
}

// Takes its own copy of the position because scoring changes the history. All four arrays are
// sized and cleared first, so a game without result keeps an empty area, seki map and ownership.
void recordFinalTargets(GamePosition end, FinishedGameData& record) {
  const int size = end.board.arraySize();
  record.finalArea.assign(size, C_EMPTY);
  record.finalSekiPoints.assign(size, false);
  record.finalOwnership.assign(size, C_EMPTY);
  record.finalWhiteScoring.assign(size, 0.0f);
  if (end.isFinished() && end.hist.isNoResult) {
    record.whiteValueTargetsByTurn.push_back({.noResult = 1.0f});
  } else {
    // Has to come before the next two steps: it sets the winner and score that the value target is
    // made from, and it fills the ownership used for the scoring below.
    end.hist.endAndScoreGameNow(end.board, record.finalOwnership);
    record.whiteValueTargetsByTurn.push_back(getTargetsOfScoredGame(end.hist, record.drawEquivalentWinsForWhite));
    recordFinalAreas(end, record);
  }
  const bool groupTax = end.hist.rules.taxRule == TaxRule::ALL;
  NNInputs::fillScoring(end.board, record.finalOwnership, groupTax, record.finalWhiteScoring);
}

// Each new weight mixes three parts: a share of the total by policy claim, a share by value claim,
// and the rest of the old weight. With a total of 10, a policy share of 0.5 and no value share, a
// turn of weight 1 holding a fifth of the claims gets 0.5 * 10 * 0.2 + 0.5 * 1 = 1.5.
void reweightBySurprise(FinishedGameData& record, std::span<const TurnSurprise> turns, const PlaySettings& settings) {
  std::vector<float>& weights = record.targetWeightByTurn;
  const double total = sumOf(weights);
  if ((settings.policySurpriseDataWeight <= 0.0 && settings.valueSurpriseDataWeight <= 0.0) || total < 1.0) return;

  const std::vector<double> policyClaims = computePolicyClaims(weights, turns);
  std::vector<double> valueClaims = computeValueSurprises(record, turns);
  // Unlike policy surprise, value surprise earns nothing for a turn of weight 0.
  for (size_t k = 0; k < turns.size(); k++) valueClaims[k] *= weights[k];

  const double policyShare = settings.policySurpriseDataWeight;
  // Grows with the weighted average surprise up to the full setting: an average of 0.004 gives 0.4
  // of it. What is held back stays with the old weights.
  const double valueShare =
      settings.valueSurpriseDataWeight * std::min(1.0, sumOf(valueClaims) / total / FULL_SHARE_VALUE_SURPRISE);
  // The floors keep the divisions below defined when no turn claims anything.
  const double allPolicyClaims = std::max(sumOf(policyClaims), 1e-10);
  const double allValueClaims = std::max(sumOf(valueClaims), 1e-10);
  for (size_t k = 0; k < turns.size(); k++) {
    weights[k] = static_cast<float>(policyShare * total * policyClaims[k] / allPolicyClaims +
                                    (1.0 - policyShare - valueShare) * weights[k] +
                                    valueShare * total * valueClaims[k] / allValueClaims);
  }
}

}  // namespace Play
