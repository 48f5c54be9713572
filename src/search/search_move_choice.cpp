// From a searched tree to the move to play.

#include <algorithm>
#include <cmath>

#include "search/search_internal.h"
#include "search/selection.h"

namespace {

// Gives each candidate move a selection value and picks the move to play from these values. A
// child starts from the weight the search gave it; at the root, weight spent on exploration is
// then taken back, and a confidence bound may raise one move above the rest. A root without
// children falls back on the network's policy. The values are trimmed and scaled before a
// temperature decides how greedily to choose, and the policy surprise is measured against the same
// values. Node data is read under the node's mutex, which the inner methods take as a held lock.
constexpr double MAX_GREEDY_TEMPERATURE = 1e-4;
// The smallest probability whose logarithm is taken.
constexpr double MIN_PROBABILITY = 1e-100;

// A move inside the opponent's territory, unless it borders on the mover's own.
bool isHopeless(Loc move, Player pla, const Board& board, const NNOwnerMap& whiteOwnerMap) {
  const auto ownership = [&](Loc loc) { return fromSideOf(pla, whiteOwnerMap.atLoc(loc)); };
  return ownership(move) < -SETTLED_OWNERSHIP && std::ranges::none_of(board.neighbors(move), [&](Loc adj) {
           return board.isOnBoard(adj) && ownership(adj) > SETTLED_OWNERSHIP;
         });
}

// Either test will do: with a parent weight of 10000, a child needs a weight above 2 * 100 = 200
// or more than 500 visits. The tiny minimum weight applies in both cases, so that the averages
// which losesLittle compares rest on something.
bool isWellSearched(const NodeStats& child, const NodeStats& parent) {
  return (child.visits > 500 || child.weightSum > 2.0 * std::sqrt(parent.weightSum)) && child.weightSum > 1e-10;
}

bool losesLittle(const NodeStats& child, const NodeStats& parent, Player pla) {
  const auto isWithin = [pla](double value, double reference, double margin) {
    return fromSideOf(pla, value) > fromSideOf(pla, reference) - margin;
  };
  return isWithin(child.utility(), parent.utility(), 0.1) && isWithin(child.scoreMean(), parent.scoreMean(), 0.5) &&
         isWithin(child.lead(), parent.lead(), 0.5);
}

// The move with the best bound is given the weight at which it would be no less sure than any other.
void favourBestLcb(std::span<PlaySelectionValue> selections, double maxValue, const SearchParams& params) {
  // A bound from very little search isn't worth following: with a maxValue of 1000 and a
  // proportion of 0.1, only moves worth at least 100 compete, and below a value of 3 none does.
  const double minValue = std::max(3.0, maxValue * params.minVisitPropForLCB);
  PlaySelectionValue* best = nullptr;
  for (PlaySelectionValue& selection : selections) {
    if (selection.value >= minValue && (!best || selection.lcb > best->lcb)) best = &selection;
  }
  // Without useNonBuggyLcb, the values also stay as they are when the best bound belongs to the
  // first child in the list, whether or not that child is the heaviest.
  if (!best || (best == &selections.front() && !params.useNonBuggyLcb)) return;

  for (const PlaySelectionValue& other : selections) {
    const double gap = best->lcb - other.lcb;
    // A negative gap is possible because moves below minValue were left out of the contest, though
    // their bound may be higher.
    if (&other == best || gap < 0) continue;
    // The other's bound would have to narrow by this factor to catch up; it counts as 5 at most.
    const double narrowing = (gap + other.radius) / (0.2 * gap + other.radius);
    // A radius shrinks with the square root of the sample size, so the factor is squared to become
    // a weight. With a gap of 0.1 and a radius of 0.05 it is 0.15 / 0.07 = 2.14, and a rival worth
    // 100 asks for about 459.
    const double candidate = narrowing * narrowing * other.value;
    if (candidate > best->value) best->value = candidate;
  }
}

// The term tends to 0 as the probability does, so leaving out tiny values loses nothing. This also
// keeps the negative priors of illegal moves away from the logarithm.
double entropyTerm(double probability) {
  return probability > MIN_PROBABILITY ? -probability * std::log(probability) : 0.0;
}

}  // namespace

Loc SearchCore::getChosenMoveLoc() {
  const std::vector<PlaySelectionValue> selections = getPlaySelectionValues(0.0);
  if (selections.empty()) return Board::NULL_LOC;
  std::vector<double> values(selections.size());
  std::ranges::transform(selections, values.begin(), &PlaySelectionValue::value);
  return selections[chooseIndexWithTemperature(nonSearchRand_, values, getChosenMoveTemperature())].move;
}

// Draws an index with a chance proportional to value^(1/temperature), or takes the first largest
// value when the temperature is practically 0. The list must not be empty.
int Search::chooseIndexWithTemperature(Rand& rand, std::span<const double> values, double temperature) {
  const auto largest = std::ranges::max_element(values);
  if (temperature <= MAX_GREEDY_TEMPERATURE) return static_cast<int>(largest - values.begin());

  std::vector<double> runningTotals;
  runningTotals.reserve(values.size());
  double total = 0.0;
  for (const double value : values) {
    // Dividing by the largest value, as a difference of logarithms, keeps each term at 1 or less,
    // so a low temperature can't overflow. Values 100 and 50 at temperature 0.5 give 1 and 0.25,
    // hence chances of 80% and 20%.
    if (value > 0) total += std::exp((std::log(value) - std::log(*largest)) / temperature);
    runningTotals.push_back(total);
  }
  // A move without value repeats the total before it, so it is never the first to exceed the draw.
  // The cap on the next line keeps the index in range should the draw reach the full total.
  const auto chosen = std::ranges::upper_bound(runningTotals, rand.nextDouble(total));
  return static_cast<int>(std::min(chosen - runningTotals.begin(), std::ssize(values) - 1));
}

std::vector<PlaySelectionValue> Search::getPlaySelectionValues(double scaleMaxToAtLeast) const {
  const SearchNode* root = getRootNode();
  if (!root) return {};
  return getPlaySelectionValues(*root, scaleMaxToAtLeast, /*allowDirectPolicyMoves=*/true);
}

std::vector<PlaySelectionValue> SearchCore::getPlaySelectionValues(const SearchNode& node, double scaleMaxToAtLeast,
                                                                   bool allowDirectPolicyMoves) const {
  const NodeLock lock(mutexPool_, node);
  return getPlaySelectionValuesAlreadyLocked(
      node, lock, {.scaleMaxToAtLeast = scaleMaxToAtLeast, .allowDirectPolicyMoves = allowDirectPolicyMoves});
}

std::vector<PlaySelectionValue> SearchCore::getPlaySelectionValuesAlreadyLocked(
    const SearchNode& node, const NodeLock& held, const PlaySelectionOptions& options) const {
  std::vector<PlaySelectionValue> selections;
  if (!node.children(held).empty()) {
    selections = getChildSelectionValues(node, held, options.alwaysComputeLcb);
  } else if (options.allowDirectPolicyMoves && isRoot(node) && node.nnOutput(held)) {
    selections = getDirectPolicyMoves(node, held);
  }

  double maxValue = 0.0;
  for (const PlaySelectionValue& selection : selections) maxValue = std::max(maxValue, selection.value);
  // An empty list tells callers that there is nothing to choose, and spares them a division by a
  // total of 0.
  if (maxValue <= 1e-50) return {};

  const WeightTrim trim(searchParams, maxValue);
  // The scale only ever enlarges: a trimmed maximum of 20 with 100 asked for gives 5, while asking
  // for 0 leaves the values alone.
  const double scale = std::max(1.0, options.scaleMaxToAtLeast / trim.apply(maxValue));
  for (PlaySelectionValue& selection : selections) selection.value = trim.apply(selection.value) * scale;
  return selections;
}

std::vector<PlaySelectionValue> SearchCore::getChildSelectionValues(const SearchNode& node, const NodeLock& held,
                                                                    bool alwaysComputeLcb) const {
  std::vector<SearchChildStats> children;
  snapshotChildren(node, held, children);
  const bool suppressPass = shouldSuppressPass(node, held, children);

  std::vector<PlaySelectionValue> selections(children.size());
  for (size_t i = 0; i < children.size(); i++) {
    selections[i] = {.move = children[i].prevMoveLoc, .child = node.children(held)[i].get()};
    // A suppressed pass stays in the list without weight, because later steps match selections to
    // children by index.
    if (suppressPass && selections[i].move == Board::PASS_LOC) continue;
    selections[i].value = children[i].stats.weightSum;
    selections[i].visits = children[i].stats.visits;
  }

  const auto heaviest = std::ranges::max_element(selections, {}, &PlaySelectionValue::value);
  // The order matters: the discount leaves the heaviest child's value alone, so it can still serve
  // as the reference below, and the bounds must be filled in before favourBestLcb compares them.
  if (isRoot(node)) discountExploration(node, held, children, heaviest - selections.begin(), selections);
  if (alwaysComputeLcb || searchParams.useLcbForSelection) {
    for (size_t i = 0; i < children.size(); i++) computeLcb(node, held, children[i], selections[i]);
  }
  if (searchParams.useLcbForSelection) favourBestLcb(selections, heaviest->value, searchParams);
  return selections;
}

std::vector<PlaySelectionValue> SearchCore::getDirectPolicyMoves(const SearchNode& root, const NodeLock& held) const {
  const NNPolicy& policy = root.nnOutput(held)->getPolicyProbsMaybeNoised();
  std::vector<PlaySelectionValue> selections;
  for (int idx = 0; idx < std::ssize(policy.values()); idx++) {
    const PlaySelectionValue selection{.move = policy.moveAtIndex(idx), .value = policy.values()[idx]};
    // A negative prior marks an illegal move. A prior of 0 is let through here and dealt with
    // below.
    if (selection.value >= 0 && isLegalStrict(selection.move, rootPla)) selections.push_back(selection);
  }
  const auto isRefused = [this](const PlaySelectionValue& selection) { return !isAllowedRootMove(selection.move); };
  // The filter must leave a move to choose, and at a low temperature even the pass can have a prior of 0.
  const auto remains = [&](const PlaySelectionValue& selection) {
    return selection.value > 0 && !isRefused(selection);
  };
  // If the only moves with a positive prior are refused ones, nothing is erased, since allowed
  // moves with a prior of 0 could not be chosen anyway.
  if (std::ranges::any_of(selections, remains)) std::erase_if(selections, isRefused);
  return selections;
}

// Under territory scoring the dame are worth nothing, but human opponents expect them to be filled.
bool SearchCore::shouldSuppressPass(const SearchNode& node, const NodeLock& held,
                                    std::span<const SearchChildStats> children) const {
  if (!searchParams.fillDameBeforePass || !isRoot(node) || rootHistory.rules.scoringRule != ScoringRule::TERRITORY ||
      rootHistory.encorePhase != 0 || !node.nnOutput(held)->whiteOwnerMap) {
    return false;
  }
  const NodeStats parent = node.stats.snapshot();
  if (parent.weightSum <= 1e-10) return false;
  const auto& whiteOwnerMap = *node.nnOutput(held)->whiteOwnerMap;
  // The pass is held back only if some other move can take its place: one that isn't hopeless, has
  // been searched enough and costs at most a small margin. The weight test must come before
  // losesLittle, which compares averages.
  return std::ranges::any_of(children, [&](const SearchChildStats& child) {
    return child.prevMoveLoc != Board::PASS_LOC && !isHopeless(child.prevMoveLoc, rootPla, rootBoard, whiteOwnerMap) &&
           isWellSearched(child.stats, parent) && losesLittle(child.stats, parent, rootPla);
  });
}

// Takes from the root's other children the weight that, in hindsight, they were not due: each keeps the weight at
// which its selection value comes down to the best child's, and an illegal move none.
void SearchCore::discountExploration(const SearchNode& root, const NodeLock& held,
                                     std::span<const SearchChildStats> children, size_t bestIdx,
                                     std::span<PlaySelectionValue> selections) const {
  const SelectionContext context = makeSelectionContext(root, *root.nnOutput(held), children, 1.0);
  // No searching thread is passed, as the children are judged after the fact and not for a
  // descent.
  const double bestSelectionValue = getExploreSelectionValueOfChild(context, children[bestIdx], nullptr);
  for (size_t i = 0; i < children.size(); i++) {
    const SearchChildStats& child = children[i];
    if (i == bestIdx || selections[i].visits <= 0) continue;
    if (child.prior < 0) {
      selections[i].value = 0.0;
      continue;
    }
    const double selfUtility = getSelfUtilityWithEndingBonus(context.parent, context.parentOutput, child);
    // Rounding up keeps any positive remainder at a weight of at least 1: 12.3 becomes 13 and 0.2
    // becomes 1.
    selections[i].value = std::ceil(
        context.getWeightAtSelectionValue(child.prior, selfUtility, bestSelectionValue, child.stats.weightSum));
  }
}

void SearchCore::computeLcb(const SearchNode& parent, const NodeLock& held, const SearchChildStats& child,
                            PlaySelectionValue& selection) const {
  const NodeStats& stats = child.stats;
  const double sampleSize = stats.weightSqSum > 0 ? stats.effectiveSampleSize() : 0.0;
  // With too few samples the radius spans the whole range of utilities, so such a move can't win
  // on its bound. The size is rounded first: 2.4 fails, while 2.6 counts as 3.
  if (std::round(sampleSize) < MIN_LCB_SAMPLE_SIZE) {
    selection.radius = 2.0 * searchParams.maxUtility();
    selection.lcb = -selection.radius;
    return;
  }
  // Only the table lookup is capped: a sample size of 900 uses the last entry, at index 514 - 3 =
  // 511, but the variance is still divided by 900. The table is filled when a search begins.
  const double tabulatedSize = std::fmin(std::round(sampleSize), MAX_LCB_SAMPLE_SIZE);
  // The mean square less the square of the mean: 0.05 - 0.2 * 0.2 = 0.01. The floor covers equal
  // samples, where rounding could make the difference 0 or negative.
  const double variance = std::max(stats.utilitySqSum / stats.weightSum - stats.utility() * stats.utility(), 1e-8);
  selection.radius =
      std::sqrt(variance / sampleSize) * normToTApproxTable_[static_cast<int>(tabulatedSize) - MIN_LCB_SAMPLE_SIZE];
  selection.lcb = getSelfUtilityWithEndingBonus(parent, *parent.nnOutput(held), child) - selection.radius;
}

std::optional<PolicySurpriseAndEntropy> SearchCore::getPolicySurpriseAndEntropy() const {
  if (!rootNode) return std::nullopt;
  NodeLock lock(mutexPool_, *rootNode);
  const auto selections = getPlaySelectionValuesAlreadyLocked(*rootNode, lock, {.allowDirectPolicyMoves = true});
  const std::shared_ptr<const NNOutput> output = rootNode->nnOutput(lock);
  // The shared pointer keeps the output alive from here on, so the sums below don't hold up
  // threads that need the mutex.
  lock.unlock();
  if (selections.empty()) return std::nullopt;

  const NNPolicy& policy = output->getPolicyProbsMaybeNoised();
  double totalValue = 0.0;
  for (const PlaySelectionValue& selection : selections) totalValue += selection.value;

  PolicySurpriseAndEntropy result;
  for (const PlaySelectionValue& selection : selections) {
    const double target = selection.value / totalValue;
    if (target <= MIN_PROBABILITY) continue;
    // The floor keeps the logarithm finite for a move that the policy gave nothing. A target of
    // 0.5 against a prior of 0.25 adds 0.5 * ln 2 = 0.35 to the surprise.
    const double prior = std::max(static_cast<double>(policy.atLoc(selection.move)), MIN_PROBABILITY);
    result.surprise += target * (std::log(target) - std::log(prior));
    result.selectionEntropy += entropyTerm(target);
  }
  for (const float prior : policy.values()) result.policyEntropy += entropyTerm(prior);
  // Rounding can push a sum that should be 0 slightly below it.
  for (double* value : {&result.surprise, &result.selectionEntropy, &result.policyEntropy}) {
    *value = std::max(0.0, *value);
  }
  return result;
}

double Search::getPolicySurprise() const {
  return getPolicySurpriseAndEntropy().value_or(PolicySurpriseAndEntropy{}).surprise;
}
