// One playout: down the tree to a position that has to be evaluated or scored, and back up.

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "core/logger.h"
#include "nn/nn_evaluator.h"
#include "nn/score_value.h"
#include "nn/symmetry.h"
#include "search/search_internal.h"
#include "search/search_thread.h"
#include "search/subtree_value_bias_table.h"

void SearchCore::runSinglePlayout(SearchThread& thread, double upperBoundVisitsLeft) {
  thread.upperBoundVisitsLeft = upperBoundVisitsLeft;
  thread.numNodesPassedBy = 0;

  SearchNode* node;
  while ((node = descendFromRoot(thread)) == nullptr) resetToRoot(thread);
  // Each node is backed up from what its choice saw of it, and takes the node's mutex only for children made since.
  for (int depth = thread.depth() - 1; (node = node->parent); depth--) {
    backUpFromView(*node, thread.path[depth], thread.statsBuf, /*endsPlayout=*/true);
  }
  resetToRoot(thread);
}

SearchNode* SearchCore::descendFromRoot(SearchThread& thread) {
  SearchNode* node = rootNode.get();
  const auto takeBackVirtualLosses = [&node] {
    for (; node; node = node->parent) node->stats.addVirtualLosses(-1);
  };
  node->stats.addVirtualLosses(1);
  try {
    while (true) {
      const Step step = playoutDescend(thread, *node);
      if (step.turnsBack) break;
      if (!step.child) return node;
      node = step.child;
      thread.history.makeBoardMoveAssumeLegal(thread.board, node->prevMoveLoc, thread.pla, &rootKoHashTable_);
      thread.pla = node->nextPla;
    }
  } catch (...) {
    // The tree stays fit for another search.
    takeBackVirtualLosses();
    throw;
  }
  takeBackVirtualLosses();
  return nullptr;
}

void SearchCore::resetToRoot(SearchThread& thread) const {
  thread.pla = rootPla;
  thread.board = rootBoard;
  thread.history = rootHistory;
}

bool SearchCore::isTerminal(const SearchThread& thread, const SearchNode& node) const {
  if (!thread.history.isGameFinished || isRoot(node)) return false;
  return !(searchParams.conservativePass && thread.depth() == 1 && node.prevMoveLoc == Board::PASS_LOC);
}

void SearchCore::addTerminalValue(const BoardHistory& history, SearchNode& node) const {
  LeafValue value;
  if (history.isNoResult) {
    value.noResult = 1.0;
  } else {
    const double drawValue = searchParams.drawEquivalentWinsForWhite;
    value.win = ScoreValue::winValueOfWinner(history.winner, drawValue);
    value.scoreMean = ScoreValue::drawAdjustedScore(history.finalWhiteMinusBlackScore, drawValue, history);
    value.scoreMeanSq = ScoreValue::squaredScoreWithDrawFraction(history.finalWhiteMinusBlackScore, drawValue);
    value.lead = value.scoreMean;
  }
  node.stats.addLeafValue(value, getUtility(value), weighsByUncertainty() ? searchParams.uncertaintyMaxWeight : 1.0);
}

EvalInputParams SearchCore::getEvalInputParams(Player pla) const {
  double advantage = searchParams.playoutDoublingAdvantage;
  if (advantage != 0 && getPlayoutDoublingAdvantagePla() == opponentOf(pla)) advantage = -advantage;
  return {.drawEquivalentWinsForWhite = searchParams.drawEquivalentWinsForWhite,
          .conservativePass = searchParams.conservativePass,
          .playoutDoublingAdvantage = advantage,
          .nnPolicyTemperature = searchParams.nnPolicyTemperature,
          .avoidQXVDaggerHack = pla == searchParams.avoidQXVDaggerHackPla};
}

std::shared_ptr<const NNOutput> SearchCore::evaluateRootSymmetries(SearchThread& thread) const {
  std::array<int, SymmetryHelpers::NUM_SYMMETRIES> symmetries;
  std::iota(symmetries.begin(), symmetries.end(), 0);
  const int numSamples = std::min(searchParams.rootNumSymmetriesToSample, SymmetryHelpers::NUM_SYMMETRIES);

  EvalInputParams params = getEvalInputParams(thread.pla);
  std::vector<std::shared_ptr<NNOutput>> outputs;
  for (int i = 0; i < numSamples; i++) {
    std::swap(symmetries[i], symmetries[i + thread.rand.nextUInt(SymmetryHelpers::NUM_SYMMETRIES - i)]);
    params.symmetry = symmetries[i];
    // The cache does not tell symmetries apart.
    nnEvaluator->evaluate(thread.board, thread.history, thread.pla, params, thread.nnResultBuf, /*skipCache=*/true,
                          /*includeOwnerMap=*/true);
    outputs.push_back(std::move(thread.nnResultBuf.result));
  }
  return std::make_shared<NNOutput>(outputs);
}

// Goes on to a child, or gives the node a leaf value, or turns back. The analysis cannot follow the lock through the
// choice, which may let it go.
SearchCore::Step SearchCore::playoutDescend(SearchThread& thread, SearchNode& node) NO_THREAD_SAFETY_ANALYSIS {
  if (isTerminal(thread, node)) {
    addTerminalValue(thread.history, node);
    return {};
  }

  // A node that the thread's copy shows as it is needs no mutex to be chosen from.
  NodeLock lock(mutexPool_, node, std::defer_lock);
  if (!thread.viewAt(thread.depth()).isCurrent(node, searchNodeAge_)) {
    lock.lock();
    // Other playouts do not repeat the work. Rather than wait for it, which takes as long as the network does, a
    // playout goes round the node, unless it is the root or the playout came back to it for want of another way on;
    // then it waits for this node alone.
    while (!node.nnOutput(lock) && node.evaluation.isUnderWay()) {
      lock.unlock();
      if (!isRoot(node) && thread.passBy(node)) return {.turnsBack = true};
      node.evaluation.waitWhileUnderWay();
      lock.lock();
    }
    if (!node.nnOutput(lock)) {
      evaluateNewNode(thread, node, lock);
      return {};
    }
    // Relaxed: the age is stored under the mutex, which this thread holds.
    if (node.nodeAge.load(std::memory_order_relaxed) != searchNodeAge_) renewNode(thread, node, lock);
  }
  const Choice choice = chooseLegalMove(thread, node, lock);
  if (choice.move != Board::NULL_LOC) return {.child = &enterChild(thread, node, choice, lock)};
  addCurrentNNOutputAsLeafValue(node, lock);
  return {};
}

// The node's first evaluation, which ends the playout. The mutex is released while the network runs, since unrelated
// nodes share it; a thread alone keeps it, as nobody else wants it. The analysis cannot follow a lock let go.
void SearchCore::evaluateNewNode(SearchThread& thread, SearchNode& node,
                                 NodeLock& nodeLock) const NO_THREAD_SAFETY_ANALYSIS {
  if (searchParams.numSearchThreads == 1) {
    initNodeNNOutput(thread, node, nodeLock, /*skipCache=*/false);
    addCurrentNNOutputAsLeafValue(node, nodeLock);
    return;
  }
  node.evaluation.begin();
  nodeLock.unlock();
  std::shared_ptr<const NNOutput> output;
  try {
    output = evaluate(thread, node, /*skipCache=*/false);
  } catch (...) {
    // A waiting playout evaluates the node itself.
    nodeLock.lock();
    node.evaluation.end();
    nodeLock.unlock();
    node.evaluation.notifyWaiters();
    throw;
  }
  nodeLock.lock();
  adoptNNOutput(thread, node, nodeLock, std::move(output));
  addCurrentNNOutputAsLeafValue(node, nodeLock);
  node.evaluation.end();
  nodeLock.unlock();
  node.evaluation.notifyWaiters();
}

void SearchCore::initNodeNNOutput(SearchThread& thread, SearchNode& node, const NodeLock& held, bool skipCache) const {
  adoptNNOutput(thread, node, held, evaluate(thread, node, skipCache));
}

std::shared_ptr<const NNOutput> SearchCore::evaluate(SearchThread& thread, const SearchNode& node,
                                                     bool skipCache) const {
  if (isRoot(node) && searchParams.rootNumSymmetriesToSample > 1) return evaluateRootSymmetries(thread);
  const bool includeOwnerMap = isRoot(node) || alwaysIncludeOwnerMap;
  nnEvaluator->evaluate(thread.board, thread.history, thread.pla, getEvalInputParams(thread.pla), thread.nnResultBuf,
                        skipCache, includeOwnerMap);
  return std::move(thread.nnResultBuf.result);
}

// The first visit of this search to a node that an earlier one evaluated, perhaps not as a root.
void SearchCore::renewNode(SearchThread& thread, SearchNode& node, const NodeLock& held) const {
  const bool needsRootEvaluation =
      isRoot(node) && (!node.nnOutput(held)->whiteOwnerMap || searchParams.rootNumSymmetriesToSample > 1 ||
                       (searchParams.conservativePass && thread.history.passWouldEndGame(thread.board, thread.pla)));
  if (needsRootEvaluation) {
    initNodeNNOutput(thread, node, held, /*skipCache=*/false);
  } else {
    adoptNNOutput(thread, node, held, node.nnOutput(held));
  }
}

void SearchCore::adoptNNOutput(SearchThread& thread, SearchNode& node, const NodeLock& held,
                               std::shared_ptr<const NNOutput> output) const {
  if (isRoot(node)) maybeRecomputeExistingNNOutput(thread.rand, output);
  node.ownValue = getOwnValue(*output);
  if (const std::shared_ptr<const NNOutput>& givenUp = node.nnOutput(held); givenUp != nullptr && givenUp != output) {
    keepUntilSearchEnds(givenUp);
  }
  node.setNNOutput(held, std::move(output));
  node.setBestNewMove(std::nullopt);
  node.nodeAge.store(searchNodeAge_, std::memory_order_release);
}

void SearchCore::keepUntilSearchEnds(std::shared_ptr<const NNOutput> givenUp) const {
  const MutexLock lock(outputsGivenUpMutex_);
  outputsGivenUp_.push_back(std::move(givenUp));
}

void SearchCore::letGoOfOutputsGivenUp() const {
  std::vector<std::shared_ptr<const NNOutput>> givenUp;  // freed after the lock is released
  const MutexLock lock(outputsGivenUpMutex_);
  givenUp.swap(outputsGivenUp_);
}

// A policy offers an illegal move only if it belongs to another position with the same cache key. The analysis cannot
// follow a lock that the choice may let go; the witness still keeps what the node's mutex guards from code without it.
SearchCore::Choice SearchCore::chooseLegalMove(SearchThread& thread, SearchNode& node,
                                               NodeLock& nodeLock) const NO_THREAD_SAFETY_ANALYSIS {
  const auto isIllegal = [&thread](Choice choice) {
    return choice.move != Board::NULL_LOC && !thread.history.isLegal(thread.board, choice.move, thread.pla);
  };
  Choice choice = selectBestChildToDescend(thread, node, nodeLock);
  if (!isIllegal(choice)) return choice;

  if (!nodeLock.isHeld()) nodeLock.lock();
  initNodeNNOutput(thread, node, nodeLock, /*skipCache=*/true);
  thread.logger.write("WARNING: Chosen move not legal so regenerated nn output, nnhash=" +
                      node.nnOutput(nodeLock)->nnHash.toString());
  choice = selectBestChildToDescend(thread, node, nodeLock);
  if (!isIllegal(choice)) return choice;
  // No move: the node's own value ends the playout, under the mutex.
  if (!nodeLock.isHeld()) nodeLock.lock();
  return Choice{};
}

// As chooseLegalMove, which leaves the lock held or not.
SearchNode& SearchCore::enterChild(SearchThread& thread, SearchNode& node, Choice choice,
                                   NodeLock& nodeLock) NO_THREAD_SAFETY_ANALYSIS {
  if (!choice.child) {
    const uint32_t lockIdx = thread.rand.nextUInt(mutexPool_.getNumMutexes());
    choice.child = &node.addChild(nodeLock, choice.move, lockIdx);
    thread.viewAt(thread.depth()).takeNewChildren(node, nodeLock);
  }
  SearchNode& child = *choice.child;
  // Only the first playout to enter a child looks its entry up, under the mutex; later ones see the flag.
  if (usesValueBias() && node.prevMoveLoc != Board::NULL_LOC &&
      !child.hasSubtreeValueBiasTableEntry.load(std::memory_order_acquire)) {
    if (!nodeLock.isHeld()) nodeLock.lock();
    if (!child.subtreeValueBiasTableEntry) {
      child.subtreeValueBiasTableEntry =
          subtreeValueBiasTable_->get(thread.pla, node.prevMoveLoc, choice.move, thread.board);
    }
    child.hasSubtreeValueBiasTableEntry.store(true, std::memory_order_release);
  }
  child.stats.addVirtualLosses(1);
  return child;
}
