#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "search/search_node.h"
#include "search/search_params.h"

// A point whose expected ownership is beyond this is taken to be settled.
inline constexpr double SETTLED_OWNERSHIP = 0.95;
// What lies beyond it, written out: 1 - 0.95 is not quite 0.05 in binary.
inline constexpr double SETTLED_OWNERSHIP_MARGIN = 0.05;

// What is taken off the weights of a root's moves, so that those visited only because of noise do not count. It is
// never more than a small share of the largest weight.
struct WeightTrim {
  WeightTrim() = default;
  WeightTrim(const SearchParams& params, double maxWeight);

  double apply(double weight) const { return weight < amountToPrune ? 0.0 : std::max(0.0, weight - amountToSubtract); }

  double amountToSubtract = 0.0;
  double amountToPrune = 0.0;
};

// One child at one moment. Selection, backup and move choice all work on such copies, so that each takes a child's lock
// once. A "self" utility is from the side of the player who chooses among the children.
struct SearchChildStats {
  SearchNode* node;
  NodeStats stats;
  int virtualLosses;
  float prior;  // with the root's noise
  Loc prevMoveLoc;
  double selfUtility;     // 0 without weight
  double weightAdjusted;  // the child's weight in its parent's values; at first its own weight
};

// Replaces the contents of `children` by one record for each child, in order.
void snapshotChildren(const SearchNode& node, const NodeLock& held, std::vector<SearchChildStats>& children)
    REQUIRES(node.mutex);
// The same in two steps, so that the mutex is held only for the first: it copies the list of children, and the second
// reads what each of them holds, with its prior in the parent's output.
void listChildren(const SearchNode& node, const NodeLock& held, std::vector<SearchNode*>& list) REQUIRES(node.mutex);

// What a thread copies of a node under its mutex, so as to choose among its children and back them up without it.
// Within a search a node loses no children, so a view that already shows a node with the same evaluation needs only
// the children made since; that keeps what a playout does under the root's mutex short.
struct NodeView {
  // The second takes the children beyond those already listed.
  void take(const SearchNode& node, const NodeLock& held) REQUIRES(node.mutex);
  void takeNewChildren(const SearchNode& node, const NodeLock& held) REQUIRES(node.mutex);
  // Whether the view shows the node as it is now, with all its children and the evaluation of the search of this age.
  // Needs no mutex.
  bool isCurrent(const SearchNode& viewed, uint32_t searchNodeAge) const {
    return node == &viewed && viewed.isAsViewed(searchNodeAge, output, children.size());
  }

  const SearchNode* node = nullptr;
  std::vector<SearchNode*> children;
  // The one that the children's priors come from. The node holds it: one that a node gives up lives on until the search
  // ends, so that no other evaluation can come to its address meanwhile. Holding it here as well would have every
  // thread that passes the node write to its count of holders.
  const NNOutput* output = nullptr;
  SearchNode::OwnValue own;
};
void readChildStats(std::span<SearchNode* const> list, const SearchNode& parent, const NNOutput& parentOutput,
                    std::vector<SearchChildStats>& children);

double getTotalChildWeight(std::span<const SearchChildStats> children);
double getMaxChildWeight(std::span<const SearchChildStats> children);
double getPolicyProbMassVisited(std::span<const SearchChildStats> children);

// What a node's statistics say about the moves that it has not tried, from white's side.
struct ParentEstimate {
  NodeStats stats;
  double fpuValue;
  double parentUtility;
  double parentUtilityStdevFactor;
};

// What the moves of one node have in common when they are compared by the PUCT rule.
struct SelectionContext {
  // The exploration term of a move without weight.
  double getExploration(double prior) const { return explorationCoeff * prior * sqrtTotalChildWeight; }
  // The PUCT rule. getWeightAtSelectionValue below solves it for the weight: change the two together.
  double getExploreSelectionValue(double prior, double childWeight, double selfUtility) const {
    return getExploration(prior) / (1.0 + childWeight) + selfUtility;
  }
  // The inverse of getExploreSelectionValue: the weight at which a move of this prior and utility comes down to
  // selectionValue, kept within 0 and maxWeight. A move whose utility alone reaches it keeps maxWeight.
  double getWeightAtSelectionValue(double prior, double selfUtility, double selectionValue, double maxWeight) const {
    const double gap = selectionValue - selfUtility;
    if (gap <= 0) return maxWeight;
    return std::clamp(getExploration(prior) / gap - 1.0, 0.0, maxWeight);
  }

  const SearchNode& parent;
  const NNOutput& parentOutput;  // the one that the children's priors come from
  double selfFpuValue;
  double parentWeightPerVisit;
  double totalChildWeight;
  double maxChildWeight;
  double explorationCoeff;
  double sqrtTotalChildWeight;
};
