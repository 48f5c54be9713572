#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "search/node_stats.h"
#include "search/search.h"

struct SubtreeValueBiasEntry;

// For tests and self-checks only: reads what the search keeps inside its nodes, and puts a search into states that a
// real search would take long to reach, or never reaches: made-up statistics, evaluations swapped for others, a tree
// kept where the search's own setters would clear it. Only while no search runs. This is the one way past the search's
// contract; nothing that plays uses it.
namespace TreeSurgery {

// What a test may read of one node, copied.
struct NodeRecord {
  const SearchNode* parent = nullptr;
  Loc move = Board::NULL_LOC;
  uint16_t policyIdx = 0;  // of the move among the values of the parent's policy
  NodeStats stats;
  int virtualLosses = 0;
  std::shared_ptr<const NNOutput> output;  // null until evaluated
  double ownWeight = 0.0;                  // what the node's own evaluation weighs in its statistics
  std::vector<SearchNode*> children;
  size_t childrenCapacity = 0;
  const SubtreeValueBiasEntry* valueBiasEntry = nullptr;
  bool valueBiasEntryFlagged = false;  // what a thread without the parent's mutex reads of the entry's presence
  double valueBiasDeltaSum = 0.0;      // what the node has contributed to its entry
};
NodeRecord read(const SearchNode& node);

// The root, which must exist.
SearchNode& root(Search& search);
// A child with neither an evaluation nor statistics. The parent must be evaluated.
SearchNode& addChild(SearchNode& parent, Loc move);
void removeChildren(SearchNode& node);
// The test may go on changing the evaluation through its own reference to it.
void setOutput(SearchNode& node, std::shared_ptr<const NNOutput> output);
void setStats(SearchNode& node, const NodeStats& stats);
void addVirtualLosses(SearchNode& node, int count);
// Marks the node as under the evaluation of another thread, as a search's thread marks a node that it evaluates, until
// the mark is taken off again, which wakes whoever waits for it. The node must not be evaluated.
void beginEvaluation(SearchNode& node);
void endEvaluation(SearchNode& node);

// These keep the tree.
void setEvaluator(Search& search, NNEvaluator& evaluator);
void setInitialTurnNumber(Search& search, int turnNumber);
// Cuts the moves of the root's history, or pads them with null moves by black: the turn number changes, the board
// does not.
void resizeRootMoveHistory(Search& search, size_t numMoves);
void setTimeCarriedOver(Search& search, double seconds);

// Every node of the tree, each after its children; none while there is no tree.
void forEachNode(const Search& search, const std::function<void(const SearchNode&)>& visit);
// The value-bias table's entries, whether a node holds them or not; 0 until a search uses the table.
size_t numValueBiasEntries(const Search& search);

}  // namespace TreeSurgery
