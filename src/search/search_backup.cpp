// A node's statistics, recomputed from its own evaluation and its children's statistics.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/fancy_math.h"
#include "search/distribution_table.h"
#include "search/search_internal.h"
#include "search/selection.h"
#include "search/subtree_value_bias_table.h"

namespace {

// How far a child's utility is likely to stray from the truth, in standard deviations.
const DistributionTable& valueWeightDistribution() {
  constexpr double DEGREES_OF_FREEDOM = 3.0;
  static const DistributionTable table([](double z) { return FancyMath::tdistcdf(z, DEGREES_OF_FREEDOM); }, -50.0, 50.0,
                                       2000);
  return table;
}

// Children come in order of falling prior. One that is worse than those before it, and yet has more than twice the
// weight that its prior would give it among them, was visited for noise. Returns the new total weight.
double pruneNoiseWeight(std::span<SearchChildStats> children, double totalChildWeight, const SearchParams& params) {
  if (children.size() < 2 || totalChildWeight <= 1e-5) return totalChildWeight;
  double weightSoFar = 0.0;
  double priorSoFar = 0.0;
  double utilitySumSoFar = 0.0;
  for (SearchChildStats& child : children) {
    const double prior = std::max(static_cast<double>(child.prior), 1e-30);
    if (weightSoFar > 0) {
      const double utilityGap = utilitySumSoFar / weightSoFar - child.selfUtility;
      const double excessWeight = child.weightAdjusted - 2.0 * prior * weightSoFar / priorSoFar;
      if (utilityGap > 0 && excessWeight > 0) {
        const double share = 1.0 - std::exp(-utilityGap / params.noisePruneUtilityScale);
        child.weightAdjusted -= std::min(params.noisePruningCap, share * excessWeight);
      }
    }
    weightSoFar += child.weightAdjusted;
    priorSoFar += prior;
    utilitySumSoFar += child.weightAdjusted * child.selfUtility;
  }
  return weightSoFar;
}

// Trims every child, then scales the weights back up to the total. The total is kept as it shrinks, rather than summed
// afresh, so that an untrimmed set of weights stays exactly as it was.
void trimAndNormalizeWeight(std::span<SearchChildStats> children, double totalWeight, WeightTrim trim) {
  double trimmedTotal = totalWeight;
  for (SearchChildStats& child : children) {
    const double weight = trim.apply(child.weightAdjusted);
    trimmedTotal -= weight == 0.0 ? child.weightAdjusted : trim.amountToSubtract;
    child.weightAdjusted = weight;
  }
  if (trimmedTotal == totalWeight) return;
  const double factor = totalWeight / trimmedTotal;
  for (SearchChildStats& child : children) child.weightAdjusted *= factor;
}

// Shifts weight from the children that are surely worse than average to the others, keeping the total.
void downweightBadChildrenAndNormalizeWeight(std::span<SearchChildStats> children, double totalWeight, WeightTrim trim,
                                             double valueWeightExponent) {
  if (totalWeight <= 0) return;
  if (valueWeightExponent == 0) return trimAndNormalizeWeight(children, totalWeight, trim);
  double meanUtility = 0.0;
  for (const SearchChildStats& child : children) meanUtility += child.weightAdjusted * child.selfUtility;
  meanUtility /= totalWeight;

  const DistributionTable& distribution = valueWeightDistribution();
  double newTotalWeight = 0.0;
  for (SearchChildStats& child : children) {
    double weight = trim.apply(child.weightAdjusted);
    if (weight > 0) {
      const double stdev = std::sqrt(1.0 / (1.5 * std::sqrt(child.weightAdjusted)) + 1e-8);
      weight *= std::pow(distribution.getCdf((child.selfUtility - meanUtility) / stdev) + 1e-4, valueWeightExponent);
    }
    child.weightAdjusted = weight;
    newTotalWeight += weight;
  }
  const double factor = totalWeight / newTotalWeight;
  for (SearchChildStats& child : children) child.weightAdjusted *= factor;
}

// Every child must have weight.
NodeStats sumOverChildren(std::span<const SearchChildStats> children, double totalWeight) {
  NodeStats sum{.weightSum = totalWeight};
  for (const SearchChildStats& child : children)
    sum.addScaled(child.stats, child.weightAdjusted / child.stats.weightSum);
  return sum;
}

bool hasValueBias(const SearchNode& node, const SearchParams& params) {
  return params.subtreeValueBiasFactor != 0 && node.subtreeValueBiasTableEntry;
}

// How far the node's subtree moved its utility away from its own evaluation, and with what weight.
struct ValueBiasContribution {
  double utilityError;
  double weight;
};

// What to add to the utility of the node's own evaluation. A contribution first replaces what the node has contributed
// to its entry so far: every playout through the node does both, so they share one hold of the entry's lock.
double getValueBias(SearchNode& node, const SearchParams& params,
                    const std::optional<ValueBiasContribution>& contribution = std::nullopt) {
  if (!hasValueBias(node, params)) return 0.0;
  SubtreeValueBiasEntry& entry = *node.subtreeValueBiasTableEntry;
  const double deltaSum = contribution ? contribution->utilityError * contribution->weight : 0.0;
  const std::lock_guard lock(entry.entryLock);
  if (contribution) {
    entry.deltaUtilitySum += deltaSum - node.lastSubtreeValueBiasDeltaSum;
    entry.weightSum += contribution->weight - node.lastSubtreeValueBiasWeight;
    node.lastSubtreeValueBiasDeltaSum = deltaSum;
    node.lastSubtreeValueBiasWeight = contribution->weight;
  }
  return entry.weightSum > 0.001 ? params.subtreeValueBiasFactor * entry.deltaUtilitySum / entry.weightSum : 0.0;
}

}  // namespace

void SearchCore::addCurrentNNOutputAsLeafValue(SearchNode& node, const NodeLock& held) const {
  const double utility = node.ownValue.utility + getValueBias(node, searchParams);
  node.stats.addLeafValue(LeafValue::of(*node.nnOutput(held)), utility, node.ownValue.weight);
}

void SearchCore::recomputeNodeStats(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                                    bool endsPlayout) const {
  NodeLock nodeLock(mutexPool_, node);
  view.take(node, nodeLock);
  nodeLock.unlock();
  backUpFromView(node, view, statsBuf, endsPlayout);
}

// One thread at a time recomputes a node. A thread that comes while another does counts its visit and goes on up: it
// wrote its child before it came, so the other thread, seeing it come, recomputes the node again once it is done, and
// again until nobody came during a pass. Near the root, where every playout passes, this spares each thread reading
// every child in turn; with many threads and a cheap network, one thread may do nothing else for a while, so the count
// is wide enough never to wrap. A copy of the children that lacks those made since it was taken is brought up to date
// first. The count of children is read again once the statistics are written: a child made meanwhile means another
// pass.
void SearchCore::backUpFromView(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                                bool endsPlayout) const {
  // Alone, a thread spares itself the atomic operations, each of which waits for its stores to reach the cache.
  const bool isAlone = searchParams.numSearchThreads == 1;
  if (!isAlone && node.backupsWaiting.fetch_add(1, std::memory_order_acq_rel) != 0) {
    if (endsPlayout) node.stats.addVisit();
  } else {
    bool addsVisit = endsPlayout;
    uint64_t numWaiting = 1;
    try {
      do {
        while (!backUpOnce(node, view, statsBuf, addsVisit)) addsVisit = false;
        addsVisit = false;
      } while (!isAlone && !node.backupsWaiting.compare_exchange_strong(numWaiting, 0, std::memory_order_acq_rel,
                                                                        std::memory_order_acquire));
    } catch (...) {
      // The next backup recomputes the node.
      node.backupsWaiting.store(0, std::memory_order_release);
      throw;
    }
  }
  if (endsPlayout) node.stats.addVirtualLosses(-1);
}

// Whether the statistics just written took every child that the node had when they were written.
bool SearchCore::backUpOnce(SearchNode& node, NodeView& view, std::vector<SearchChildStats>& statsBuf,
                            bool addsVisit) const {
  if (node.numChildrenMade.load(std::memory_order_acquire) > view.children.size()) {
    const NodeLock nodeLock(mutexPool_, node);
    view.takeNewChildren(node, nodeLock);
  }
  readChildStats(view.children, node, *view.output, statsBuf);
  const SearchNode::OwnValue own = view.own;
  const LeafValue ownSample = LeafValue::of(*view.output);
  std::erase_if(statsBuf, [](const SearchChildStats& child) { return child.stats.visits <= 0; });
  const double totalChildWeight = getTotalChildWeight(statsBuf);
  const double totalWeight = weighChildren(statsBuf, totalChildWeight, isRoot(node) && searchParams.rootNoiseEnabled);
  NodeStats stats = sumOverChildren(statsBuf, totalWeight);

  std::optional<ValueBiasContribution> valueBiasContribution;
  if (hasValueBias(node, searchParams) && totalWeight > 1e-10) {
    valueBiasContribution = {.utilityError = stats.utility() - own.utility,
                             .weight = std::pow(totalChildWeight, searchParams.subtreeValueBiasWeightExponent)};
  }
  stats.addSample(ownSample, own.utility + getValueBias(node, searchParams, valueBiasContribution), own.weight);

  node.stats.update([&](const NodeStats& current) {
    stats.visits = current.visits + addsVisit;
    return stats;
  });
  // The write ordered itself after every earlier write of the statistics, so the count is at least what it was when
  // they were made.
  return node.numChildrenMade.load(std::memory_order_acquire) == view.children.size();
}

// Sets each child's weight in its parent's values, and returns their sum.
double SearchCore::weighChildren(std::span<SearchChildStats> children, double totalChildWeight,
                                 bool hasRootNoise) const {
  double totalWeight = totalChildWeight;
  WeightTrim trim;
  if (searchParams.useNoisePruning) {
    totalWeight = pruneNoiseWeight(children, totalChildWeight, searchParams);
  } else if (hasRootNoise) {
    trim = WeightTrim(searchParams, getMaxChildWeight(children));
  }
  // Mirror moves are searched although they are bad, and must count in full.
  const double valueWeightExponent = antiMirror_.isActive() ? 0.0 : searchParams.valueWeightExponent;
  downweightBadChildrenAndNormalizeWeight(children, totalWeight, trim, valueWeightExponent);
  return totalWeight;
}

void SearchCore::recursivelyRecomputeStats() {
  NodeView view;
  std::vector<SearchChildStats> statsBuf;
  forEachNodeBottomUp(*rootNode, [&](SearchNode& node) {
    if (!node.childrenWhileNoSearch().empty()) {
      node.ownValue = getOwnValue(*node.nnOutputWhileNoSearch());
      recomputeNodeStats(node, view, statsBuf, /*endsPlayout=*/false);
    } else if (NodeStats& stats = node.stats.plainWhileNoSearch(); stats.weightSum > 0) {
      const double resultUtilitySum =
          (2.0 * stats.winValueSum - stats.weightSum + stats.noResultValueSum) * searchParams.winLossUtilityFactor +
          stats.noResultValueSum * searchParams.noResultUtilityForWhite;
      const double utility =
          resultUtilitySum / stats.weightSum + getScoreUtility(stats.scoreMean(), stats.scoreStdev());
      stats.utilitySum = utility * stats.weightSum;
      stats.utilitySqSum = utility * utility * stats.weightSum;
    }
  });
}
