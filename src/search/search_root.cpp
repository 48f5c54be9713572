// Preparing the root before a search's threads start.

#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "core/fancy_math.h"
#include "nn/nn_evaluator.h"
#include "search/search_internal.h"
#include "search/selection.h"
#include "search/subtree_value_bias_table.h"

namespace {

constexpr size_t NUM_PASSES_TO_PRUNE = 4;

// Looks at every second move back from the last, which are the turns of one player when the
// players alternate. With 7 moves, the fewest allowed, it checks indices 6, 4, 2 and 0. The size
// test also keeps the unsigned index from wrapping below zero.
bool hasKeptPassing(const std::vector<Move>& moves, Player pla) {
  if (moves.size() < 2 * NUM_PASSES_TO_PRUNE - 1) return false;
  for (size_t turnsAgo = 0; turnsAgo < NUM_PASSES_TO_PRUNE; turnsAgo++) {
    if (moves[moves.size() - 1 - 2 * turnsAgo] != Move{Board::PASS_LOC, pla}) return false;
  }
  return true;
}

}  // namespace

// The clearing has to follow prepareRoot, which creates the table if need be and may prune nodes
// that held entries.
void SearchCore::beginSearch(bool pondering) {
  prepareRoot(pondering);
  if (usesValueBias()) subtreeValueBiasTable_->clearUnusedSynchronous();
}

void SearchCore::prepareRoot(bool pondering) {
  waitForTreeLetGo();
  if (nnXLen < rootBoard.x_size || nnYLen < rootBoard.y_size) {
    throw StringError("Search got from NNEval nnXLen = " + std::to_string(nnXLen) +
                      " nnYLen = " + std::to_string(nnYLen) + " but was asked to search board with larger x or y size");
  }
  rootBoard.checkConsistency();

  // The count goes into the threads' random seeds, so repeated searches of one position do not
  // draw the same numbers.
  numSearchesBegun_++;
  // Once the age wraps around, an old node could pass for a current one.
  if (++searchNodeAge_ == 0) clearSearch();
  // This call and the next may each clear the tree, so they come before rootNode is tested below.
  choosePlaThatSearchIsFor(pondering);
  computeRootValues();
  computeNormToTApproxTable();

  if (usesValueBias() && !subtreeValueBiasTable_) {
    subtreeValueBiasTable_ = std::make_unique<SubtreeValueBiasTable>(searchParams.subtreeValueBiasTableNumShards);
  }
  if (rootNode) {
    pruneKeptRoot();
    // Both the centre of the score and the biases have moved since the tree's utilities were computed.
    if (searchParams.dynamicScoreUtilityFactor != 0 || usesValueBias()) recursivelyRecomputeStats();
  } else {
    const Loc lastMove = rootHistory.moveHistory.empty() ? Board::NULL_LOC : rootHistory.moveHistory.back().loc;
    rootNode = std::make_unique<SearchNode>(rootPla, lastMove, /*parent=*/nullptr, /*lockIdx=*/0);
  }
}

// While pondering, the side chosen by the last ordinary search is kept; if there was none, it is
// the opponent of the player to move at the root.
void SearchCore::choosePlaThatSearchIsFor(bool pondering) {
  if (!pondering) plaThatSearchIsFor_ = rootPla;
  if (plaThatSearchIsFor_ == C_EMPTY) plaThatSearchIsFor_ = opponentOf(rootPla);

  const bool advantageFollowsSearch =
      searchParams.playoutDoublingAdvantage != 0 && searchParams.playoutDoublingAdvantagePla == C_EMPTY;
  // The advantage goes into each evaluation with a sign that depends on this side, so a tree
  // evaluated for the other side cannot be reused.
  if (advantageFollowsSearch && plaThatSearchIsFor_ != plaThatSearchIsForLastSearch_) clearSearch();
  plaThatSearchIsForLastSearch_ = plaThatSearchIsFor_;
}

void SearchCore::computeRootValues() {
  rootBoard.calculateArea(rootSafeArea, {.multiStoneSuicideLegal = rootHistory.rules.multiStoneSuicideLegal});

  // Read before the mirroring check below, which may clear the tree that the score comes from.
  const double expectedScore = getExpectedRootScore();
  const double maxShift = searchParams.dynamicScoreCenterScale * std::sqrt(rootBoard.x_size * rootBoard.y_size);
  // The centre is pulled towards zero, but no further than maxShift from the expected score. On
  // 19x19 with scale 1, maxShift is 19: an expected score of 30 with zero weight 0.8 gives 6,
  // which is raised to 11.
  recentScoreCenter_ = std::clamp((1.0 - searchParams.dynamicScoreCenterZeroWeight) * expectedScore,
                                  expectedScore - maxShift, expectedScore + maxShift);

  const Player oldMirroringPla = antiMirror_.mirroringPla();
  antiMirror_ = searchParams.antiMirror ? AntiMirror(rootBoard, rootHistory, rootPla) : AntiMirror();
  if (antiMirror_.mirroringPla() != oldMirroringPla) clearSearch();
}

// Prefers the kept tree's mean score, and asks the network when there is no tree or it has no
// weight to average over.
double SearchCore::getExpectedRootScore() {
  // Called before the search's threads start.
  if (rootNode) {
    const NodeStats& stats = rootNode->stats.plainWhileNoSearch();
    if (stats.visits > 0 && stats.weightSum > 0) return stats.scoreMean();
  }
  NNResultBuf buf;
  nnEvaluator->evaluate(rootBoard, rootHistory, rootPla, getEvalInputParams(rootPla), buf, /*skipCache=*/false,
                        /*includeOwnerMap=*/true);
  return buf.result->whiteScoreMean;
}

void SearchCore::computeNormToTApproxTable() {
  // The table depends on lcbStdevs alone, so it is kept between searches. Entry i belongs to
  // sample size MIN_LCB_SAMPLE_SIZE + i.
  if (normToTApproxZ_ == searchParams.lcbStdevs && !normToTApproxTable_.empty()) return;
  normToTApproxZ_ = searchParams.lcbStdevs;
  normToTApproxTable_.clear();
  for (int sampleSize = MIN_LCB_SAMPLE_SIZE; sampleSize <= MAX_LCB_SAMPLE_SIZE; sampleSize++) {
    normToTApproxTable_.push_back(FancyMath::normToTApprox(normToTApproxZ_, sampleSize));
  }
}

// Removes the children of a reused root that are no longer allowed as root moves. It needs
// rootSafeArea for the present position, so computeRootValues has to run first.
void SearchCore::pruneKeptRoot() {
  SearchNode& root = *rootNode;
  const auto isRefused = [this](const auto& child) { return !isAllowedRootMove(child->prevMoveLoc); };
  // The biases are withdrawn while the children still exist, since their nodes hold the amounts to
  // take back.
  for (const auto& child : root.childrenWhileNoSearch()) {
    if (isRefused(child)) removeSubtreeValueBias(*child);
  }
  if (root.removeChildrenIf(isRefused) == 0) return;

  int64_t& visits = root.stats.plainWhileNoSearch().visits;
  // One visit is the root's own evaluation: if children with 10 and 5 visits remain, the root has
  // 16.
  visits = 1;
  for (const auto& child : root.childrenWhileNoSearch()) visits += child->stats.plainWhileNoSearch().visits;
  root.ownValue = getOwnValue(*root.nnOutputWhileNoSearch());
  NodeView view;
  std::vector<SearchChildStats> statsBuf;
  recomputeNodeStats(root, view, statsBuf, /*endsPlayout=*/false);
}

// A move is refused when it lies in either player's safe area and the opponent has passed on each
// of their last four turns. Passing itself stays allowed, so the root is not left without a move.
bool SearchCore::isAllowedRootMove(Loc loc) const {
  const bool isUseless = searchParams.rootPruneUselessMoves && loc != Board::PASS_LOC && isPlayer(rootSafeArea[loc]);
  return !(isUseless && hasKeptPassing(rootHistory.moveHistory, opponentOf(rootPla)));
}

void SearchCore::removeSubtreeValueBias(SearchNode& top) {
  if (usesValueBias()) withdrawValueBias(top, searchParams.subtreeValueBiasFreeProp);
}

// Takes back a share of what each node last added to its entry: with a share of 0.8, a node that
// added a weight of 10 withdraws 8. The node's own record is left as it was, so a second call
// would subtract again.
void SearchCore::withdrawValueBias(SearchNode& top, double share) {
  forEachNodeBottomUp(top, [share](const SearchNode& node) {
    if (!node.subtreeValueBiasTableEntry) return;
    node.subtreeValueBiasTableEntry->deltaUtilitySum -= node.lastSubtreeValueBiasDeltaSum * share;
    node.subtreeValueBiasTableEntry->weightSum -= node.lastSubtreeValueBiasWeight * share;
  });
}
