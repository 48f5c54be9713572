/*
 * Gathers a node's children and their statistics into flat records, from which moves are then
 * compared. Listing the children needs the node's lock, but readChildStats works from a finished
 * list and takes no lock, so a thread can list under the lock, release it and read afterwards. The
 * totals at the end run over those records, not over the live nodes.
 */
#include "search/selection.h"

#include <algorithm>

// Both amounts are capped at a 64th of the heaviest weight, so that trimming stays slight in a
// small search: with a maximum of 640, neither exceeds 10.
WeightTrim::WeightTrim(const SearchParams& params, double maxWeight)
    : amountToSubtract(std::min(params.chosenMoveSubtract, maxWeight / 64.0)),
      amountToPrune(std::min(params.chosenMovePrune, maxWeight / 64.0)) {}

void snapshotChildren(const SearchNode& node, const NodeLock& held, std::vector<SearchChildStats>& children) {
  std::vector<SearchNode*> list;
  listChildren(node, held, list);
  readChildStats(list, node, *node.nnOutput(held), children);
}

void listChildren(const SearchNode& node, const NodeLock& held, std::vector<SearchNode*>& list) {
  list.resize(node.children(held).size());
  std::ranges::transform(node.children(held), list.begin(), &std::unique_ptr<SearchNode>::get);
}

// The list is kept only if both the node and its output are the same as before; then just the
// children added since are appended. Otherwise it is rebuilt.
void NodeView::take(const SearchNode& viewed, const NodeLock& held) {
  if (node == &viewed && output == viewed.nnOutput(held).get()) {
    takeNewChildren(viewed, held);
  } else {
    node = &viewed;
    listChildren(viewed, held, children);
    output = viewed.nnOutput(held).get();
  }
  own = viewed.ownValue;
}

// Relies on new children being added at the end: the entries already listed are taken to match the
// node's first ones.
void NodeView::takeNewChildren(const SearchNode& node, const NodeLock& held) {
  const SearchNode::Children& all = node.children(held);
  for (size_t i = children.size(); i < all.size(); i++) children.push_back(all[i].get());
}

void readChildStats(std::span<SearchNode* const> list, const SearchNode& parent, const NNOutput& parentOutput,
                    std::vector<SearchChildStats>& children) {
  // Each record is written once: growing the vector by resizing would clear the records first.
  children.clear();
  // Without children the policy is not looked up.
  if (list.empty()) return;
  const std::span<const float> priors = parentOutput.getPolicyProbsMaybeNoised().values();
  for (SearchNode* child : list) {
    SearchChildStats& record = children.emplace_back(SearchChildStats{.node = child,
                                                                      .stats = {},
                                                                      .virtualLosses = child->stats.virtualLosses(),
                                                                      .prior = priors[child->policyIdx],
                                                                      .prevMoveLoc = child->prevMoveLoc,
                                                                      .selfUtility = 0.0,
                                                                      .weightAdjusted = 0.0});
    // Read into place, which takes fewer instructions than a copy.
    child->stats.read(record.stats);
    // A child without weight has no average yet, so its selfUtility stays 0.
    if (record.stats.weightSum > 0) record.selfUtility = fromSideOf(parent.nextPla, record.stats.utility());
    // Starts out equal to the raw weight.
    record.weightAdjusted = record.stats.weightSum;
  }
}

double getTotalChildWeight(std::span<const SearchChildStats> children) {
  double total = 0.0;
  for (const SearchChildStats& child : children) total += child.stats.weightSum;
  return total;
}

double getMaxChildWeight(std::span<const SearchChildStats> children) {
  double max = 0.0;
  for (const SearchChildStats& child : children) max = std::max(max, child.stats.weightSum);
  return max;
}

// Negative priors, which mark illegal moves, count as zero and so cannot reduce the sum.
double getPolicyProbMassVisited(std::span<const SearchChildStats> children) {
  double mass = 0.0;
  for (const SearchChildStats& child : children) mass += std::max(child.prior, 0.0f);
  return mass;
}
