/*
 * Reads and rewrites the nodes of a search tree directly, along with the root history, evaluator
 * and carried-over time of the search that owns it. Functions on a node go through its accessors
 * for an idle search, and functions on a search reach its private state through SearchCoreAccess.
 * Nothing here takes a lock or checks that the search is idle; that is up to the caller.
 */
#include "search/tree_surgery.h"

#include "search/search_internal.h"
#include "search/subtree_value_bias_table.h"

namespace TreeSurgery {

// Relaxed and plain: no search runs.
NodeRecord read(const SearchNode& node) {
  // The children and the value-bias entry are copied as raw pointers, which do not keep them
  // alive, so a record must not be used for them after the tree has changed. The output is shared
  // and stays valid.
  NodeRecord record{.parent = node.parent,
                    .move = node.prevMoveLoc,
                    .policyIdx = node.policyIdx,
                    .stats = node.stats.plainWhileNoSearch(),
                    .virtualLosses = node.stats.virtualLosses(),
                    .output = node.nnOutputWhileNoSearch(),
                    .ownWeight = node.ownValue.weight,
                    .children = {},
                    .childrenCapacity = node.childrenWhileNoSearch().capacity(),
                    .valueBiasEntry = node.subtreeValueBiasTableEntry.get(),
                    .valueBiasEntryFlagged = node.hasSubtreeValueBiasTableEntry.load(std::memory_order_relaxed),
                    .valueBiasDeltaSum = node.lastSubtreeValueBiasDeltaSum};
  for (const auto& child : node.childrenWhileNoSearch()) record.children.push_back(child.get());
  return record;
}

SearchNode& root(Search& search) {
  return *SearchCoreAccess::of(search).rootNode;
}

SearchNode& addChild(SearchNode& parent, Loc move) {
  return parent.addChildWhileNoSearch(move, 0);
}

void removeChildren(SearchNode& node) {
  node.removeChildrenIf([](const auto&) { return true; });
}

void setOutput(SearchNode& node, std::shared_ptr<const NNOutput> output) {
  node.setNNOutputWhileNoSearch(std::move(output));
}

void setStats(SearchNode& node, const NodeStats& stats) {
  node.stats.plainWhileNoSearch() = stats;
}

void addVirtualLosses(SearchNode& node, int count) {
  node.stats.addVirtualLosses(count);
}

void beginEvaluation(SearchNode& node) {
  node.evaluation.begin();
}

void endEvaluation(SearchNode& node) {
  // The mark comes off before the wake-up, so that a woken thread does not find the node still
  // under evaluation.
  node.evaluation.end();
  node.evaluation.notifyWaiters();
}

void setEvaluator(Search& search, NNEvaluator& evaluator) {
  // Just the address is kept, so the evaluator must outlive its use by the search.
  SearchCoreAccess::of(search).nnEvaluator = &evaluator;
}

void setInitialTurnNumber(Search& search, int turnNumber) {
  SearchCoreAccess::of(search).rootHistory.setInitialTurnNumber(turnNumber);
}

void resizeRootMoveHistory(Search& search, size_t numMoves) {
  SearchCoreAccess::of(search).rootHistory.moveHistory.resize(numMoves, {Board::NULL_LOC, P_BLACK});
}

void setTimeCarriedOver(Search& search, double seconds) {
  SearchCoreAccess::of(search).effectiveSearchTimeCarriedOver = seconds;
}

void forEachNode(const Search& search, const std::function<void(const SearchNode&)>& visit) {
  if (const auto& root = SearchCoreAccess::of(search).rootNode) forEachNodeBottomUp(*root, visit);
}

size_t numValueBiasEntries(const Search& search) {
  // The table may not exist yet, which counts as empty.
  const SubtreeValueBiasTable* table = SearchCoreAccess::valueBiasTable(search);
  return table ? table->numEntries() : 0;
}

}  // namespace TreeSurgery
