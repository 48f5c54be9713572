#include "search/search_node.h"

#include <bit>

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
