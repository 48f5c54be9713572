#include "search/tree_surgery.h"

#include "search/search_internal.h"
#include "search/subtree_value_bias_table.h"

namespace TreeSurgery {

SearchNode& root(Search& search) {
  return *SearchCoreAccess::of(search).rootNode;
}

SearchNode& addChild(SearchNode& parent, Loc move) {
  return parent.addChild(move, 0);
}

void removeChildren(SearchNode& node) {
  node.removeChildrenIf([](const auto&) { return true; });
}

void setOutput(SearchNode& node, std::shared_ptr<const NNOutput> output) {
  node.setNNOutput(std::move(output));
}

void setStats(SearchNode& node, const NodeStats& stats) {
  node.stats = stats;
}

void setEvaluator(Search& search, NNEvaluator& evaluator) {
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
  // The walk itself changes nothing.
  forEachNodeBottomUp(const_cast<SearchNode&>(*search.getRootNode()), visit);
}

size_t numValueBiasEntries(const Search& search) {
  const SubtreeValueBiasTable* table = SearchCoreAccess::of(search).getSubtreeValueBiasTable();
  return table ? table->numEntries() : 0;
}

}  // namespace TreeSurgery
