// Which move a playout takes from a node.

#include <cmath>
#include <tuple>
#include <utility>

#include "search/search_internal.h"
#include "search/search_thread.h"
#include "search/selection.h"

namespace {

// Selection values that override the formula.
constexpr double ILLEGAL_VALUE = -1e50;
constexpr double FUTILE_VALUE = -1e40;
constexpr double FORCED_VALUE = 1e20;

// The hint is searched until it has this share of the heaviest move's weight.
constexpr double HINT_WEIGHT_SHARE = 0.8;

AntiMirror::Position positionOf(const SearchThread& thread, const NNOutput& output) {
  return {thread.board, thread.history, thread.pla, output.getPolicyProbsMaybeNoised()};
}

// The first child with this move beyond the first `from`.
SearchNode* findChild(const SearchNode& node, const NodeLock& held, Loc move, size_t from) REQUIRES(node.mutex) {
  const SearchNode::Children& children = node.children(held);
  for (size_t i = from; i < children.size(); i++) {
    if (children[i]->prevMoveLoc == move) return children[i].get();
  }
  return nullptr;
}

void applyWideRootNoise(double& selfUtility, float& prior, double strength, Rand& rand) {
  if (strength <= 0) return;
  prior = static_cast<float>(std::pow(static_cast<double>(prior), 1.0 / (4.0 * strength + 1.0)));
  if (rand.nextBool(0.5)) selfUtility += std::abs(rand.nextGaussian()) * strength;
}

// Nodes whose utility varies much explore more.
double getUtilityStdevFactor(const NodeStats& stats, const SearchParams& params) {
  const double prior = params.cpuctUtilityStdevPrior;
  if (params.cpuctUtilityStdevScale == 0 || prior <= 0 || stats.weightSum <= 1) return 1.0;
  const double priorWeight = params.cpuctUtilityStdevPriorWeight;
  const double mean = stats.utility();
  const double meanSq =
      ((prior * prior + mean * mean) * priorWeight + stats.utilitySqSum) / (priorWeight + stats.weightSum - 1.0);
  return 1.0 + params.cpuctUtilityStdevScale * (getStdev(mean, meanSq) / prior - 1.0);
}

}  // namespace

// Ties go to the earlier child, and to a child over a new move. Without the mutex the choice goes by the thread's copy
// of the node, which must be current; with it the copy is brought up to date, and the mutex is released while the
// children are compared. Either way another thread may meanwhile have made the new move's child, which is then the
// choice. The mutex is held on return unless the choice is a child that was listed: that needs no lock to be entered.
// The analysis cannot follow a lock that is held on entry on some paths only; the witness is still needed.
SearchCore::Choice SearchCore::selectBestChildToDescend(SearchThread& thread, SearchNode& node,
                                                        NodeLock& nodeLock) const NO_THREAD_SAFETY_ANALYSIS {
  NodeView& view = thread.viewAt(thread.depth());
  std::optional<SearchNode::NewMove> bestNewMove;
  if (!nodeLock.isHeld()) {
    bestNewMove = node.getBestNewMove();
    // A child was made since the copy: the best new move is looked for again, under the mutex.
    if (!bestNewMove) nodeLock.lock();
  }
  if (nodeLock.isHeld()) {
    view.take(node, nodeLock);
    bestNewMove = node.getBestNewMove();
    if (!bestNewMove) {
      bestNewMove = findBestNewMove(thread, node, nodeLock);
      node.setBestNewMove(bestNewMove);
    }
    nodeLock.unlock();
  }
  const auto [newMove, prior] = *bestNewMove;

  std::vector<SearchChildStats>& children = thread.statsBuf;
  readChildStats(view.children, node, *view.output, children);
  const SelectionContext context =
      makeSelectionContext(node, *view.output, children, getPolicyProbMassVisited(children));
  Choice best;
  double bestValue = ILLEGAL_VALUE;
  for (const SearchChildStats& child : children) {
    const double value = getExploreSelectionValueOfChild(context, child, &thread);
    if (value > bestValue) {
      bestValue = value;
      best = {.move = child.prevMoveLoc, .child = child.node};
    }
  }
  Choice passedBy;
  if (thread.numNodesPassedBy != 0 && thread.passesBy(best.child)) {
    passedBy = best;
    std::tie(best, bestValue) = selectBestChildPassingBy(thread, context, children);
  }
  const bool takesNewMove = newMove != Board::NULL_LOC && getNewMoveSelectionValue(thread, context, prior) > bestValue;
  if (best.child && !takesNewMove && bestValue > FUTILE_VALUE) return best;
  // A child under another thread's evaluation, passed by, is still better than a move that can no longer catch up.
  if (passedBy.child && !takesNewMove) return passedBy;
  if (best.child && !takesNewMove) return best;

  nodeLock.lock();
  if (takesNewMove) best = {.move = newMove, .child = findChild(node, nodeLock, newMove, children.size())};
  view.takeNewChildren(node, nodeLock);
  return best;
}

// Seldom needed, and kept out of the way of the usual choice.
std::pair<SearchCore::Choice, double> SearchCore::selectBestChildPassingBy(
    SearchThread& thread, const SelectionContext& context, std::span<const SearchChildStats> children) const {
  Choice best;
  double bestValue = ILLEGAL_VALUE;
  for (const SearchChildStats& child : children) {
    if (thread.passesBy(child.node)) continue;
    const double value = getExploreSelectionValueOfChild(context, child, &thread);
    if (value > bestValue) {
      bestValue = value;
      best = {.move = child.prevMoveLoc, .child = child.node};
    }
  }
  return {best, bestValue};
}

SelectionContext SearchCore::makeSelectionContext(const SearchNode& parent, const NNOutput& parentOutput,
                                                  std::span<const SearchChildStats> children,
                                                  double policyProbMassVisited) const {
  const ParentEstimate estimate =
      getFpuValueForChildrenAssumeVisited(parent, parentOutput, isRoot(parent), policyProbMassVisited);
  const double totalChildWeight = getTotalChildWeight(children);

  double cpuct = searchParams.cpuctExploration;
  if (searchParams.cpuctExplorationLog != 0) {
    const double base = searchParams.cpuctExplorationBase;
    cpuct += searchParams.cpuctExplorationLog * std::log((totalChildWeight + base) / base);
  }
  return {.parent = parent,
          .parentOutput = parentOutput,
          .selfFpuValue = fromSideOf(parent.nextPla, estimate.fpuValue),
          .parentWeightPerVisit = estimate.stats.weightSum / static_cast<double>(estimate.stats.visits),
          .totalChildWeight = totalChildWeight,
          .maxChildWeight = getMaxChildWeight(children),
          .explorationCoeff = cpuct * estimate.parentUtilityStdevFactor,
          // The offset lets the priors count on the first visit too.
          .sqrtTotalChildWeight = std::sqrt(totalChildWeight + 0.01)};
}

// An untried move is assumed to be worse than its parent, and the more so the more of the policy has been tried.
ParentEstimate SearchCore::getFpuValueForChildrenAssumeVisited(const SearchNode& node, const NNOutput& output,
                                                               bool asRoot, double policyProbMassVisited) const {
  const SearchParams& params = searchParams;
  const NodeStats stats = node.stats.snapshot();
  double parentUtility = stats.utility();
  if (params.fpuParentWeight > 0) {
    const double networkUtility =
        (output.whiteWinProb - output.whiteLossProb) * params.winLossUtilityFactor +
        output.whiteNoResultProb * params.noResultUtilityForWhite +
        getScoreUtility(output.whiteScoreMean, getStdev(output.whiteScoreMean, output.whiteScoreMeanSq));
    parentUtility = (1.0 - params.fpuParentWeight) * parentUtility + params.fpuParentWeight * networkUtility;
  }

  const double reductionMax = asRoot ? params.rootFpuReductionMax : params.fpuReductionMax;
  const double lossProp = asRoot ? params.rootFpuLossProp : params.fpuLossProp;
  double selfValue = fromSideOf(node.nextPla, parentUtility) - reductionMax * std::sqrt(policyProbMassVisited);
  selfValue += (-params.maxUtility() - selfValue) * lossProp;
  return {.stats = stats,
          .fpuValue = fromSideOf(node.nextPla, selfValue),
          .parentUtility = parentUtility,
          .parentUtilityStdevFactor = getUtilityStdevFactor(stats, params)};
}

// The first move of the highest prior. The answer changes only with the node's children, its policy and the search.
SearchNode::NewMove SearchCore::findBestNewMove(SearchThread& thread, const SearchNode& node,
                                                const NodeLock& held) const {
  const std::vector<int>& avoidUntil = thread.pla == P_BLACK ? avoidMoveUntilByLocBlack_ : avoidMoveUntilByLocWhite_;
  const auto mayTry = [&](Loc move) {
    if (move < std::ssize(avoidUntil) && thread.depth() < avoidUntil[move]) return false;
    return !isRoot(node) || isAllowedRootMove(move);
  };
  const NNOutput& output = *node.nnOutput(held);
  const NNPolicy& policy = output.getPolicyProbsMaybeNoised();
  const std::span<const float> priors = policy.values();
  const bool adjustsPriors = antiMirror_.isActive();

  std::vector<uint8_t>& hasChild = thread.posesWithChildBuf;
  const SearchNode::Children& children = node.children(held);
  for (const auto& child : children) hasChild[child->policyIdx] = true;
  SearchNode::NewMove best;
  for (int idx = 0; idx < std::ssize(priors); idx++) {
    float prior = priors[idx];
    if (adjustsPriors && prior >= 0) {
      prior = antiMirror_.applyAntiMirrorToPolicy(prior, policy.moveAtIndex(idx), positionOf(thread, output));
    }
    if (prior <= best.prior || prior < 0 || hasChild[idx]) continue;
    if (const Loc move = policy.moveAtIndex(idx); mayTry(move)) best = {.loc = move, .prior = prior};
  }
  for (const auto& child : children) hasChild[child->policyIdx] = false;
  return best;
}

double SearchCore::getNewMoveSelectionValue(SearchThread& thread, const SelectionContext& context, float prior) const {
  double selfUtility = context.selfFpuValue;
  if (isRoot(context.parent)) {
    const double threshold = searchParams.futileVisitsThreshold;
    const double visitsNeeded = threshold * context.maxChildWeight / context.parentWeightPerVisit;
    if (threshold > 0 && visitsNeeded > thread.upperBoundVisitsLeft) return FUTILE_VALUE;
    applyWideRootNoise(selfUtility, prior, searchParams.wideRootNoise, thread.rand);
  }
  return context.getExploreSelectionValue(prior, 0.0, selfUtility);
}

// Without a searching thread the value is the plain formula's, free of noise and of forced visits.
double SearchCore::getExploreSelectionValueOfChild(const SelectionContext& context, const SearchChildStats& child,
                                                   SearchThread* searchingThread) const {
  float prior = child.prior;
  if (prior < 0) return ILLEGAL_VALUE;
  double weight = child.stats.weightSum;
  double selfUtility = child.stats.visits > 0
                           ? getSelfUtilityWithEndingBonus(context.parent, context.parentOutput, child)
                           : context.selfFpuValue;
  if (child.virtualLosses > 0) {
    const double lossWeight = child.virtualLosses * searchParams.numVirtualLossesPerThread;
    weight += lossWeight;
    selfUtility += lossWeight / weight * (-searchParams.maxUtility() - selfUtility);
  }

  if (searchingThread && isRoot(context.parent)) {
    if (const auto value = getRootOverride(*searchingThread, context, child, weight)) return *value;
    applyWideRootNoise(selfUtility, prior, searchParams.wideRootNoise, searchingThread->rand);
  }
  if (searchingThread && antiMirror_.isActive()) {
    const AntiMirror::Position position = positionOf(*searchingThread, context.parentOutput);
    prior = antiMirror_.applyAntiMirrorToPolicy(prior, child.prevMoveLoc, position);
    selfUtility = antiMirror_.applyAntiMirrorToChildValue(selfUtility, child.prevMoveLoc, weight,
                                                          context.totalChildWeight, position);
  }
  return context.getExploreSelectionValue(prior, weight, selfUtility);
}

// A child of the root may be given up as unable to catch up, or be owed visits for its prior or as the hint.
std::optional<double> SearchCore::getRootOverride(const SearchThread& thread, const SelectionContext& context,
                                                  const SearchChildStats& child, double childWeight) const {
  const double visits = static_cast<double>(child.stats.visits);
  const double weightAfterVisit = childWeight + context.parentWeightPerVisit;
  if (const double threshold = searchParams.futileVisitsThreshold; threshold > 0) {
    const double visitsNeeded = (visits + 1.0) / weightAfterVisit * threshold * context.maxChildWeight;
    if (visitsNeeded > visits + thread.upperBoundVisitsLeft) return FUTILE_VALUE;
  }
  if (const double coeff = searchParams.rootDesiredPerChildVisitsCoeff; coeff > 0) {
    if (std::sqrt(child.prior * context.totalChildWeight * coeff) > childWeight) return FORCED_VALUE;
  }
  if (child.prevMoveLoc == rootHintLoc &&
      childWeight + weightAfterVisit / (visits + 1.0) < HINT_WEIGHT_SHARE * context.maxChildWeight) {
    return FORCED_VALUE;
  }
  return std::nullopt;
}

// The child must have weight.
double SearchCore::getSelfUtilityWithEndingBonus(const SearchNode& parent, const NNOutput& parentOutput,
                                                 const SearchChildStats& child) const {
  const double bonus = getEndingWhiteScoreBonus(parent, parentOutput, child.prevMoveLoc);
  if (bonus == 0) return child.selfUtility;
  return child.selfUtility + fromSideOf(parent.nextPla, getScoreUtilityDiff(child.stats, bonus));
}

double SearchCore::getEndingWhiteScoreBonus(const SearchNode& parent, const NNOutput& parentOutput, Loc move) const {
  if (!isRoot(parent) || searchParams.rootEndingBonusPoints == 0 || !parentOutput.whiteOwnerMap) return 0.0;
  const double penalty = getEndingPenalty(*parentOutput.whiteOwnerMap, move);
  return penalty == 0 ? 0.0 : fromSideOf(rootPla, -penalty * searchParams.rootEndingBonusPoints);
}

// From 0 to 1: how much a root move looks like passing too early or like dragging out a settled game.
double SearchCore::getEndingPenalty(const NNOwnerMap& whiteOwnerMap, Loc move) const {
  if (move == Board::PASS_LOC) {
    if (rootHistory.rules.scoringRule == ScoringRule::TERRITORY && rootHistory.encorePhase < 2) return 2.0 / 3.0;
    return rootHistory.hasButton ? 0.5 : 0.0;
  }
  // During a ko, a move in settled territory may be a threat.
  if (rootBoard.ko_loc != Board::NULL_LOC) return 0.0;

  const double ownership = fromSideOf(rootPla, whiteOwnerMap.atLoc(move));
  if (std::abs(ownership) < SETTLED_OWNERSHIP) return 0.0;
  const bool tidiesUp = ownership > 0 && (rootBoard.isAdjacentToPla(move, opponentOf(rootPla)) ||
                                          rootBoard.isNonPassAliveSelfConnection(move, rootPla, rootSafeArea));
  return tidiesUp ? 0.0 : (std::abs(ownership) - SETTLED_OWNERSHIP) / SETTLED_OWNERSHIP_MARGIN;
}
