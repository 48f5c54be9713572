// Utilities, weights, and the values reported for a node.

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "search/search_internal.h"
#include "search/selection.h"

namespace {

// The static score value is measured from an even score, while the dynamic one is measured from
// recentScoreCenter_, which is not a constant.
constexpr double STATIC_SCORE_CENTER = 0.0;
constexpr double STATIC_SCORE_SCALE = 2.0;

// Turns a missing root into an exception, so that the callers below can work with a reference.
const SearchNode& requireRoot(const SearchNode* root) {
  if (!root) throw StringError("Bug? Bot search root was null");
  return *root;
}

ReportedSearchValues requireValues(const std::optional<ReportedSearchValues>& values) {
  if (!values) throw StringError("Bug? Bot search returned no root values");
  return *values;
}

}  // namespace

// As win, loss and no-result add up to 1, the bracket equals win minus loss: with win 0.5 and
// noResult 0.2, loss is 0.3 and 2 * 0.5 - 1 + 0.2 gives 0.2.
double SearchCore::getResultUtility(double win, double noResult) const {
  return (2.0 * win - 1.0 + noResult) * searchParams.winLossUtilityFactor +
         noResult * searchParams.noResultUtilityForWhite;
}

double SearchCore::getStaticScoreValue(double scoreMean, double scoreStdev) const {
  return ScoreValue::expectedWhiteScoreValue(scoreMean, scoreStdev, STATIC_SCORE_CENTER, STATIC_SCORE_SCALE, rootBoard);
}

// The result depends on recentScoreCenter_, so values computed before and after a change of that
// centre are not comparable.
double SearchCore::getDynamicScoreValue(double scoreMean, double scoreStdev) const {
  return ScoreValue::expectedWhiteScoreValue(scoreMean, scoreStdev, recentScoreCenter_,
                                             searchParams.dynamicScoreCenterScale, rootBoard);
}

// Both parts are from white's side. A part whose factor is zero is not computed at all.
double SearchCore::getScoreUtility(double scoreMean, double scoreStdev) const {
  double utility = 0.0;
  if (const double factor = searchParams.dynamicScoreUtilityFactor; factor != 0) {
    utility += factor * getDynamicScoreValue(scoreMean, scoreStdev);
  }
  if (const double factor = searchParams.staticScoreUtilityFactor; factor != 0) {
    utility += factor * getStaticScoreValue(scoreMean, scoreStdev);
  }
  return utility;
}

// What white's utility gains if the score moves by delta.
double SearchCore::getScoreUtilityDiff(const NodeStats& stats, double delta) const {
  // The spread is held fixed and only the mean moves. The gain therefore depends on where the mean
  // already lies on the score curves, not on delta alone.
  const double mean = stats.scoreMean();
  const double stdev = stats.scoreStdev();
  return getScoreUtility(mean + delta, stdev) - getScoreUtility(mean, stdev);
}

double SearchCore::getUtility(const LeafValue& value) const {
  return getScoreUtility(value.scoreMean, getStdev(value.scoreMean, value.scoreMeanSq)) +
         getResultUtility(value.win, value.noResult);
}

// Both the setting and a network that reports its short-term errors are needed; otherwise
// getUncertaintyWeight counts each evaluation as 1.
bool SearchCore::weighsByUncertainty() const {
  return searchParams.useUncertainty && nnEvaluator->hasShorttermErrorOutputs();
}

double SearchCore::getUncertaintyWeight(const NNOutput& output) const {
  if (!weighsByUncertainty()) return 1.0;
  const SearchParams& params = searchParams;
  const double score = output.whiteScoreMean;
  // The slope of the score utility at the predicted score. It turns an error in points into an
  // error in utility, so that it can be added to the win-loss error. It must use the same centres,
  // scales and factors as getScoreUtility, or the weights would no longer match the utilities.
  const double utilityPerPoint =
      ScoreValue::valueDerivative(score, recentScoreCenter_, params.dynamicScoreCenterScale, rootBoard) *
          params.dynamicScoreUtilityFactor +
      ScoreValue::valueDerivative(score, STATIC_SCORE_CENTER, STATIC_SCORE_SCALE, rootBoard) *
          params.staticScoreUtilityFactor;
  double error =
      utilityPerPoint * output.shorttermScoreError + output.shorttermWinlossError * params.winLossUtilityFactor;
  // Exponents 0.5 and 1 avoid the costlier general power; the result follows the same formula.
  if (params.uncertaintyExponent == 0.5) {
    error = std::sqrt(error);
  } else if (params.uncertaintyExponent != 1.0) {
    error = std::pow(error, params.uncertaintyExponent);
  }
  // The first term of the divisor caps the weight: with an error of 0 it comes to exactly
  // uncertaintyMaxWeight. With a coefficient of 0.25 and a maximum of 8, an error of 0.25 gives
  // 0.25 / (0.03125 + 0.25), about 0.89.
  return params.uncertaintyCoeff / (params.uncertaintyCoeff / params.uncertaintyMaxWeight + error);
}

SearchNode::OwnValue SearchCore::getOwnValue(const NNOutput& output) const {
  return {.utility = getUtility(LeafValue::of(output)), .weight = getUncertaintyWeight(output)};
}

// The early value fades faster on a smaller board.
double SearchCore::interpolateEarly(double earlyValue, double value) const {
  // On a board of DEFAULT_LEN by DEFAULT_LEN the size factor is 1, and with half that side length
  // it is 2. After one halflife, an early value of 0.8 and a later one of 0.2 give 0.5 * 0.6 + 0.2
  // = 0.5.
  const double halflives = getRootTurnNumber() / searchParams.chosenMoveTemperatureHalflife * Board::DEFAULT_LEN /
                           std::sqrt(rootBoard.x_size * rootBoard.y_size);
  return std::pow(0.5, halflives) * (earlyValue - value) + value;
}

double SearchCore::getChosenMoveTemperature() const {
  return interpolateEarly(searchParams.chosenMoveTemperatureEarly, searchParams.chosenMoveTemperature);
}

// Fills in the values that follow from the others.
ReportedSearchValues SearchCore::completeValues(ReportedSearchValues values) const {
  // Expects the score, its spread and the win and loss values to be set already. The clamp keeps
  // rounding from pushing the difference outside -1 to 1.
  values.staticScoreValue = getStaticScoreValue(values.expectedScore, values.expectedScoreStdev);
  values.dynamicScoreValue = getDynamicScoreValue(values.expectedScore, values.expectedScoreStdev);
  values.winLossValue = std::clamp(values.winValue - values.lossValue, -1.0, 1.0);
  return values;
}

// Gives nothing for a node without a network output or without weight, since the averages below
// need a positive weight.
std::optional<ReportedSearchValues> SearchCore::getNodeValues(const SearchNode& node) const {
  if (!getNNOutput(node)) return std::nullopt;
  // All the averages come from this one snapshot, so that they belong together even if playouts go
  // on updating the node.
  const NodeStats stats = node.stats.snapshot();
  if (stats.weightSum <= 0) return std::nullopt;

  // Rounding can leave a probability just below zero.
  const double win = std::max(stats.winValue(), 0.0);
  const double loss = std::max(stats.lossValue(), 0.0);
  const double noResult = std::max(stats.noResultValue(), 0.0);
  // Clipping can change the total, so the three are rescaled to add up to 1 again: 0.6, 0.41 and
  // -0.01 become 0.6 / 1.01, 0.41 / 1.01 and 0.
  const double sum = win + loss + noResult;
  return completeValues({.winValue = win / sum,
                         .lossValue = loss / sum,
                         .noResultValue = noResult / sum,
                         .expectedScore = stats.scoreMean(),
                         .expectedScoreStdev = stats.scoreStdev(),
                         .lead = stats.lead(),
                         .utility = stats.utility(),
                         .visits = stats.visits});
}

// Reports the network's own opinion of the node, untouched by the search below it, and counts it
// as a single visit.
std::optional<ReportedSearchValues> SearchCore::getNodeRawNNValues(const SearchNode& node) const {
  const auto output = getNNOutput(node);
  if (!output) return std::nullopt;
  return completeValues({.winValue = output->whiteWinProb,
                         .lossValue = output->whiteLossProb,
                         .noResultValue = output->whiteNoResultProb,
                         .expectedScore = output->whiteScoreMean,
                         .expectedScoreStdev = getStdev(output->whiteScoreMean, output->whiteScoreMeanSq),
                         .lead = output->whiteLead,
                         .visits = 1});
}

// Throws if there is no root yet, or if the root has no output or no weight.
ReportedSearchValues SearchCore::getRootValuesRequireSuccess() const {
  return requireValues(getNodeValues(requireRoot(rootNode.get())));
}

ReportedSearchValues SearchCore::getRootRawNNValuesRequireSuccess() const {
  return requireValues(getNodeRawNNValues(requireRoot(rootNode.get())));
}
