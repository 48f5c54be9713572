#include "search/search_node.h"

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
  bestNewMove.reset();
  return child;
}

void SearchNode::addLeafValue(const LeafValue& value, double utility, double weight) {
  const std::lock_guard lock(statsLock);
  stats.visits++;
  stats.addSample(value, utility, weight);
  virtualLosses--;
}
