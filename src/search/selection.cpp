#include "search/selection.h"

#include <mutex>

WeightTrim::WeightTrim(const SearchParams& params, double maxWeight)
    : amountToSubtract(std::min(params.chosenMoveSubtract, maxWeight / 64.0)),
      amountToPrune(std::min(params.chosenMovePrune, maxWeight / 64.0)) {}

void snapshotChildren(const SearchNode& node, std::vector<SearchChildStats>& children) {
  children.resize(node.children.size());
  if (children.empty()) return;
  const std::span<const float> priors = node.nnOutput->getPolicyProbsMaybeNoised().values();
  for (size_t i = 0; i < children.size(); i++) {
    const SearchNode& child = *node.children[i];
    SearchChildStats& copy = children[i];
    {
      const std::lock_guard lock(child.statsLock);
      copy.stats = child.stats;
      copy.virtualLosses = child.virtualLosses;
    }
    copy.prior = priors[child.policyIdx];
    copy.prevMoveLoc = child.prevMoveLoc;
    copy.selfUtility = copy.stats.weightSum > 0 ? fromSideOf(node.nextPla, copy.stats.utility()) : 0.0;
    copy.weightAdjusted = copy.stats.weightSum;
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
