#include "search/selection.h"

#include <mutex>

WeightTrim::WeightTrim(const SearchParams& params, double maxWeight)
    : amountToSubtract(std::min(params.chosenMoveSubtract, maxWeight / 64.0)),
      amountToPrune(std::min(params.chosenMovePrune, maxWeight / 64.0)) {}

void snapshotChildren(const SearchNode& node, std::vector<SearchChildStats>& children) {
  // Each record is written once: growing the vector by resizing would clear the records first.
  children.clear();
  if (node.children.empty()) return;
  const std::span<const float> priors = node.nnOutput->getPolicyProbsMaybeNoised().values();
  for (const std::unique_ptr<SearchNode>& child : node.children) {
    NodeStats stats;
    int virtualLosses;
    {
      const std::lock_guard lock(child->statsLock);
      stats = child->stats;
      virtualLosses = child->virtualLosses;
    }
    children.push_back({.stats = stats,
                        .virtualLosses = virtualLosses,
                        .prior = priors[child->policyIdx],
                        .prevMoveLoc = child->prevMoveLoc,
                        .selfUtility = stats.weightSum > 0 ? fromSideOf(node.nextPla, stats.utility()) : 0.0,
                        .weightAdjusted = stats.weightSum});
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

double getPolicyProbMassVisited(std::span<const SearchChildStats> children) {
  double mass = 0.0;
  for (const SearchChildStats& child : children) mass += std::max(child.prior, 0.0f);
  return mass;
}
