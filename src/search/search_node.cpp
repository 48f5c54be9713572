#include "search/search_node.h"

#include <bit>

LeafValue LeafValue::of(const NNOutput& output) {
  return {.win = output.whiteWinProb,
          .noResult = output.whiteNoResultProb,
          .scoreMean = output.whiteScoreMean,
          .scoreMeanSq = output.whiteScoreMeanSq,
          .lead = output.whiteLead};
}

void NodeStats::addSample(const LeafValue& value, double utility, double weight) {
  winValueSum += value.win * weight;
  noResultValueSum += value.noResult * weight;
  scoreMeanSum += value.scoreMean * weight;
  scoreMeanSqSum += value.scoreMeanSq * weight;
  leadSum += value.lead * weight;
  utilitySum += utility * weight;
  utilitySqSum += utility * utility * weight;
  weightSum += weight;
  weightSqSum += weight * weight;
}

SearchNode::SearchNode(Player nextPla, Loc prevMoveLoc, SearchNode* parent, uint32_t lockIdx)
    : nextPla(nextPla), prevMoveLoc(prevMoveLoc), lockIdx(lockIdx), parent(parent) {}

SearchNode::~SearchNode() {
  // Only nodes that have no children left are destroyed.
  SearchNode* node = this;
  while (!children.empty()) {
    if (node->children.empty()) {
      node = node->parent;
      node->children.pop_back();
    } else {
      node = node->children.back().get();
    }
  }
}

SearchNode& SearchNode::addChild(Loc move, uint32_t childLockIdx) {
  // Most nodes keep few children, so the array grows by a quarter rather than doubling.
  if (children.size() == children.capacity()) children.reserve(children.size() + children.size() / 4 + 1);
  SearchNode& child =
      *children.emplace_back(std::make_unique<SearchNode>(opponentOf(nextPla), move, this, childLockIdx));
  child.policyIdx = static_cast<uint16_t>(nnOutput->policyProbs.indexOfMove(move));
  setBestNewMove(std::nullopt);
  numChildrenMade.store(static_cast<uint32_t>(children.size()), std::memory_order_release);
  return child;
}

void SearchNode::storeStats(const NodeStats& newStats) {
  storeRelease(stats.visits, newStats.visits);
  storeRelease(stats.winValueSum, newStats.winValueSum);
  storeRelease(stats.noResultValueSum, newStats.noResultValueSum);
  storeRelease(stats.scoreMeanSum, newStats.scoreMeanSum);
  storeRelease(stats.scoreMeanSqSum, newStats.scoreMeanSqSum);
  storeRelease(stats.leadSum, newStats.leadSum);
  storeRelease(stats.utilitySum, newStats.utilitySum);
  storeRelease(stats.utilitySqSum, newStats.utilitySqSum);
  storeRelease(stats.weightSum, newStats.weightSum);
  storeRelease(stats.weightSqSum, newStats.weightSqSum);
}

void SearchNode::addLeafValue(const LeafValue& value, double utility, double weight) {
  updateStats([&](NodeStats current) {
    current.visits++;
    current.addSample(value, utility, weight);
    return current;
  });
  addVirtualLosses(-1);
}

void SearchNode::addVisit() {
  updateStats([](NodeStats current) {
    current.visits++;
    return current;
  });
}

namespace {
constexpr uint64_t PRESENT_FLAG = uint64_t{1} << 63;
}

std::optional<SearchNode::NewMove> SearchNode::getBestNewMove() const {
  const uint64_t packed = bestNewMove_.load(std::memory_order_acquire);
  if (packed == 0) return std::nullopt;
  return NewMove{.loc = static_cast<Loc>(static_cast<uint16_t>(packed >> 32)),
                 .prior = std::bit_cast<float>(static_cast<uint32_t>(packed))};
}

void SearchNode::setBestNewMove(std::optional<NewMove> move) {
  const uint64_t packed =
      move ? PRESENT_FLAG | uint64_t{static_cast<uint16_t>(move->loc)} << 32 | std::bit_cast<uint32_t>(move->prior) : 0;
  bestNewMove_.store(packed, std::memory_order_release);
}

void SearchNode::setNNOutput(std::shared_ptr<const NNOutput> output) {
  nnOutput = std::move(output);
  publishedNNOutput.store(nnOutput.get(), std::memory_order_release);
}
