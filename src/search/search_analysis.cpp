// Candidate moves, principal variations and ownership. All of it may run while the tree grows.

#include <algorithm>
#include <functional>
#include <utility>

#include "core/errors.h"
#include "search/search_internal.h"
#include "search/selection.h"

namespace {

// Legal moves without a child, by falling prior; among equals the later move comes first.
std::vector<Loc> getBestUntriedMoves(const NNPolicy& policy, std::span<const SearchChildStats> children, size_t count) {
  // Works on a copy, so that moves with a child can be marked like illegal ones and fail the same
  // test below. A prior of exactly 0 still passes it.
  std::vector<float> priors(policy.values().begin(), policy.values().end());
  for (const SearchChildStats& child : children) priors[policy.indexOfMove(child.prevMoveLoc)] = NNPolicy::ILLEGAL;

  std::vector<std::pair<float, int>> candidates;
  for (int idx = 0; idx < std::ssize(priors); idx++) {
    if (priors[idx] >= 0) candidates.emplace_back(priors[idx], idx);
  }
  std::ranges::sort(candidates, std::greater());

  std::vector<Loc> moves;
  for (size_t i = 0; i < std::min(count, candidates.size()); i++) {
    moves.push_back(policy.moveAtIndex(candidates[i].second));
  }
  return moves;
}

// A node on the path that the averaging of ownership has taken.
struct OwnershipStep {
  // Shared ownership keeps the map readable after the node's lock is released.
  std::shared_ptr<const NNOutput> output;
  double desiredProp;     // the subtree's share of the average
  double doneProp = 0.0;  // what its children have supplied of that
  // Holds squared weights at first, which divideOwnership then turns into shares of the average.
  std::vector<std::pair<const SearchNode*, double>> childProps{};
  size_t nextChild = 0;
};

// The children together get their share by weight, and divide it by squared weight.
OwnershipStep divideOwnership(const SearchNode& node, const NodeLock& held, double ownWeight, double desiredProp,
                              double minWeight) REQUIRES(node.mutex) {
  OwnershipStep step{.output = node.nnOutput(held), .desiredProp = desiredProp};
  double weightSum = 0.0;
  double weightSqSum = 0.0;
  for (const auto& child : node.children(held)) {
    const double weight = child->stats.snapshot().weightSum;
    // A child left out here counts in neither sum, so its weight does not enlarge what the
    // children get together. Skipping zero weights also means that the division by weightSqSum
    // below never meets a zero sum.
    if (weight < minWeight || weight <= 0) continue;
    weightSum += weight;
    weightSqSum += weight * weight;
    step.childProps.emplace_back(child.get(), weight * weight);
  }
  // With an own weight of 1 and children of weight 3 and 1, a desired share of 1 gives the
  // children 4 / 5 = 0.8. Split 9 to 1 by squared weight, that is 0.72 and 0.08, and 0.2 stays
  // with the node.
  const double childrenProp = desiredProp * weightSum / (weightSum + ownWeight);
  for (auto& [child, prop] : step.childProps) prop = prop / weightSqSum * childrenProp;
  return step;
}

}  // namespace

std::vector<AnalysisData> Search::getAnalysisData(int minMovesToTryToGet, bool includeWeightFactors,
                                                  int maxPVDepth) const {
  const SearchNode* root = getRootNode();
  if (!root) return {};
  return getAnalysisData(*root, minMovesToTryToGet, includeWeightFactors, maxPVDepth);
}

std::vector<AnalysisData> SearchCore::getAnalysisData(const SearchNode& node, int minMovesToTryToGet,
                                                      bool includeWeightFactors, int maxPVDepth) const {
  // One hold of the lock covers the selections, the children's statistics and the output, because
  // the loop below pairs selections[i] with children[i]. It is released before the variations are
  // followed, since appendPV reads nodes further down under locks of their own.
  NodeLock lock(mutexPool_, node);
  const auto selections = getPlaySelectionValuesAlreadyLocked(node, lock, {.alwaysComputeLcb = true});
  if (selections.empty()) return {};
  std::vector<SearchChildStats> children;
  snapshotChildren(node, lock, children);
  const std::shared_ptr<const NNOutput> output = node.nnOutput(lock);
  lock.unlock();

  const AnalysisData untried = getUntriedMoveData(node, *output, getPolicyProbMassVisited(children));
  if (includeWeightFactors) {
    for (SearchChildStats& child : children) {
      // A child without weight has no utility of its own to compare, so it borrows the estimate
      // for untried moves, turned to the mover's side.
      if (child.stats.weightSum <= 0) child.selfUtility = fromSideOf(node.nextPla, untried.utility);
    }
    weighChildren(children, getTotalChildWeight(children), /*hasRootNoise=*/false);
  }

  std::vector<AnalysisData> records;
  for (size_t i = 0; i < selections.size(); i++) {
    const PlaySelectionValue& selection = selections[i];
    AnalysisData& data = records.emplace_back(
        getAnalysisDataOfSingleChild(selection.child, selection.move, children[i].prior, untried, maxPVDepth));
    data.playSelectionValue = selection.value;
    // The bound arrives from the mover's side and is stored from white's, like the other values of
    // the record.
    data.lcb = fromSideOf(node.nextPla, selection.lcb);
    data.radius = selection.radius;
    if (includeWeightFactors) data.weightFactor = children[i].weightAdjusted;
  }
  // The test also keeps the unsigned subtraction below from wrapping: 5 wanted with 3 children
  // asks for 2 more, while 3 wanted with 5 children must ask for none.
  if (std::ssize(children) < minMovesToTryToGet) {
    const NNPolicy& policy = output->getPolicyProbsMaybeNoised();
    for (const Loc move : getBestUntriedMoves(policy, children, minMovesToTryToGet - children.size())) {
      records.push_back(getAnalysisDataOfSingleChild(nullptr, move, policy.atLoc(move), untried, maxPVDepth));
    }
  }

  // Stable, so records that compare equal keep the order in which they were added, children before
  // untried moves. The ranks can only be given afterwards.
  std::stable_sort(records.begin(), records.end());
  for (int i = 0; i < std::ssize(records); i++) records[i].order = i;
  return records;
}

// The values shown for any move of this node that has no weight yet.
AnalysisData SearchCore::getUntriedMoveData(const SearchNode& node, const NNOutput& output,
                                            double policyProbMassVisited) const {
  // Estimates as if the node were the root, whatever its depth.
  const ParentEstimate parent =
      getFpuValueForChildrenAssumeVisited(node, output, /*asRoot=*/true, policyProbMassVisited);
  AnalysisData data{.utility = parent.fpuValue,
                    .scoreMean = parent.stats.scoreMean(),
                    .scoreStdev = parent.stats.scoreStdev(),
                    .lead = parent.stats.lead()};
  // As the utility of one sample with the parent's mean and spread.
  const double scoreMeanSq = data.scoreMean * data.scoreMean + data.scoreStdev * data.scoreStdev;
  data.scoreUtility = getScoreUtility(data.scoreMean, getStdev(data.scoreMean, scoreMeanSq));
  // Taken as the remainder, so the two parts add up to the utility and the first-play reduction
  // falls on the result part.
  data.resultUtility = data.utility - data.scoreUtility;
  // The reduction of first-play urgency can take the parent's value past a sure loss, which no win rate shows.
  if (searchParams.winLossUtilityFactor == 1.0) {
    // At a factor of 1 a step in utility equals a step in win-loss value, so the shift from the
    // parent's utility carries over directly. A first-play value of -1.1, a parent utility of -0.7
    // and a win-loss value of -0.8 give -1.2, clamped to -1. With any other factor the field keeps
    // its default.
    data.winLossValue = std::clamp(parent.fpuValue - parent.parentUtility + parent.stats.winLossValue(), -1.0, 1.0);
  }
  return data;
}

AnalysisData SearchCore::getAnalysisDataOfSingleChild(const SearchNode* child, Loc move, double policyPrior,
                                                      const AnalysisData& untried, int maxPVDepth) const {
  const NodeStats stats = child ? child->stats.snapshot() : NodeStats{};
  // Starts from the estimate for untried moves and replaces it only once the child has weight,
  // since the averages divide by that weight. Without a child the statistics are all zero and the
  // estimate stands.
  AnalysisData data = untried;
  data.move = move;
  data.numVisits = stats.visits;
  data.policyPrior = policyPrior;
  data.node = child;
  if (stats.weightSum > 1e-30) {
    data.utility = stats.utility();
    data.resultUtility = getResultUtility(stats.winValue(), stats.noResultValue());
    // Here the score part is the remainder, the reverse of getUntriedMoveData.
    data.scoreUtility = data.utility - data.resultUtility;
    data.winLossValue = stats.winLossValue();
    data.scoreMean = stats.scoreMean();
    data.scoreStdev = stats.scoreStdev();
    data.lead = stats.lead();
    data.ess = stats.effectiveSampleSize();
  }
  data.pv = {move};
  data.pvVisits = {stats.visits};
  appendPV(data, child, Board::NULL_LOC, maxPVDepth);
  return data;
}

// Begins with firstMove unless that is the null location, and appends nothing if it has no child.
void SearchCore::appendPV(AnalysisData& data, const SearchNode* start, Loc firstMove, int maxDepth) const {
  const SearchNode* node = start;
  for (int depth = 0; node && depth < maxDepth; depth++) {
    // Without direct policy moves each entry has a child, which the steps below rely on when they
    // read its visits. A node without entries ends the variation, since the search for the largest
    // then returns the end.
    const auto selections = getPlaySelectionValues(*node, 1.0, /*allowDirectPolicyMoves=*/false);
    const auto next = depth == 0 && firstMove != Board::NULL_LOC
                          ? std::ranges::find(selections, firstMove, &PlaySelectionValue::move)
                          : std::ranges::max_element(selections, {}, &PlaySelectionValue::value);
    if (next == selections.end()) return;
    node = next->child;
    data.pv.push_back(next->move);
    data.pvVisits.push_back(node->stats.visits());
  }
}

std::vector<double> SearchCore::getAverageTreeOwnership(double ownershipMinWeight, const SearchNode* node) const {
  if (!alwaysIncludeOwnerMap) {
    throw StringError("Called Search::getAverageTreeOwnership when alwaysIncludeOwnerMap is false");
  }
  std::vector<double> ownership(rootBoard.x_size * rootBoard.y_size, 0.0);
  // An explicit stack walks the tree depth first, so a deep tree does not use up the call stack.
  // Each node's lock is held only while its step is made.
  std::vector<OwnershipStep> path;
  // A node without ownership, such as a finished game, leaves its share to its parent.
  const auto enter = [&](const SearchNode& next, double desiredProp) {
    const NodeLock lock(mutexPool_, next);
    const std::shared_ptr<const NNOutput>& output = next.nnOutput(lock);
    if (!output || !output->whiteOwnerMap) return;
    // Credits the parent before the push, after which path.back() is the new step.
    if (!path.empty()) path.back().doneProp += desiredProp;
    path.push_back(divideOwnership(next, lock, getUncertaintyWeight(*output), desiredProp, ownershipMinWeight));
  };

  if (const SearchNode* top = node ? node : rootNode.get()) enter(*top, 1.0);
  while (!path.empty()) {
    OwnershipStep& step = path.back();
    if (step.nextChild < step.childProps.size()) {
      // Copied out because enter may grow the path and move its steps; the reference to the step
      // must not be used after that call.
      const auto [child, prop] = step.childProps[step.nextChild++];
      enter(*child, prop);
    } else {
      const std::span<const float> ownMap = step.output->whiteOwnerMap->values();
      // The node supplies whatever its children did not. If the child with 0.08 in the example
      // above has no ownership, its parent's share is 1 - 0.72 = 0.28.
      const double ownProp = step.desiredProp - step.doneProp;
      for (size_t i = 0; i < ownership.size(); i++) ownership[i] += ownProp * ownMap[i];
      path.pop_back();
    }
  }
  return ownership;
}
