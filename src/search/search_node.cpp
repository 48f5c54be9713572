/*
 * Grows and tears down the search tree, and publishes what threads may read without a node's
 * mutex: the evaluation, the best untried move and the count of children. Paired methods differ
 * only in what they ask of the caller, a held lock or no running search, and end in one shared
 * routine. A node needs its evaluation before its first child, whose policy index is looked up
 * there.
 */
#include "search/search_node.h"

#include <bit>

SearchNode::SearchNode(Player nextPla, Loc prevMoveLoc, SearchNode* parent, uint32_t lockIdx)
    : nextPla(nextPla), prevMoveLoc(prevMoveLoc), lockIdx(lockIdx), parent(parent) {}

SearchNode::~SearchNode() {
  // Only nodes that have no children left are destroyed.
  SearchNode* node = this;
  // Goes down by last children to a leaf, then pops it from its parent, so each destructor call
  // finds no children and the call depth stays constant.
  while (!children_.empty()) {
    Children& children = node->childrenWhileNoSearch();
    if (children.empty()) {
      node = node->parent;
      node->childrenWhileNoSearch().pop_back();
    } else {
      node = children.back().get();
    }
  }
}

SearchNode& SearchNode::addChild(const NodeLock& /*held*/, Loc move, uint32_t childLockIdx) {
  return makeChild(move, childLockIdx);
}

SearchNode& SearchNode::addChildWhileNoSearch(Loc move, uint32_t childLockIdx) {
  return makeChild(move, childLockIdx);
}

// A full array of 8 asks for 8 + 2 + 1 = 11; the 1 lets an empty one grow.
SearchNode& SearchNode::makeChild(Loc move, uint32_t childLockIdx) {
  // Most nodes keep few children, so the array grows by a quarter rather than doubling.
  if (children_.size() == children_.capacity()) children_.reserve(children_.size() + children_.size() / 4 + 1);
  SearchNode& child =
      *children_.emplace_back(std::make_unique<SearchNode>(opponentOf(nextPla), move, this, childLockIdx));
  child.policyIdx = static_cast<uint16_t>(nnOutput_->policyProbs.indexOfMove(move));
  // The remembered move may be the one just added, so it has to be looked for again.
  setBestNewMove(std::nullopt);
  numChildrenMade.store(static_cast<uint32_t>(children_.size()), std::memory_order_release);
  return child;
}

namespace {
// Keeps a stored move distinct from 0 even when its location and prior are both zero bits.
constexpr uint64_t PRESENT_FLAG = uint64_t{1} << 63;
}

std::optional<SearchNode::NewMove> SearchNode::getBestNewMove() const {
  const uint64_t packed = bestNewMove_.load(std::memory_order_acquire);
  if (packed == 0) return std::nullopt;
  return NewMove{.loc = static_cast<Loc>(static_cast<uint16_t>(packed >> 32)),
                 .prior = std::bit_cast<float>(static_cast<uint32_t>(packed))};
}

void SearchNode::setBestNewMove(std::optional<NewMove> move) {
  // One word holds both, so a reader never pairs one move's location with another's prior. The
  // 16-bit cast keeps a negative location from spreading its sign over the flag.
  const uint64_t packed =
      move ? PRESENT_FLAG | uint64_t{static_cast<uint16_t>(move->loc)} << 32 | std::bit_cast<uint32_t>(move->prior) : 0;
  bestNewMove_.store(packed, std::memory_order_release);
}

void SearchNode::setNNOutput(const NodeLock& /*held*/, std::shared_ptr<const NNOutput> output) {
  publishNNOutput(std::move(output));
}

void SearchNode::setNNOutputWhileNoSearch(std::shared_ptr<const NNOutput> output) {
  publishNNOutput(std::move(output));
}

void SearchNode::publishNNOutput(std::shared_ptr<const NNOutput> output) {
  nnOutput_ = std::move(output);
  // Stored after the owner is set; the raw pointer is valid only while nnOutput_ holds that
  // output.
  publishedNNOutput.store(nnOutput_.get(), std::memory_order_release);
}
