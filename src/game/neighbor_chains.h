#pragma once

#include <array>

#include "game/board.h"

// The heads of the distinct chains of one colour next to a point, in the order of Board::neighbors.
class NeighborChains {
 public:
  NeighborChains() = default;
  NeighborChains(const Board& board, Loc loc, Color color) {
    for (Loc adj : board.neighbors(loc)) {
      if (board.colors[adj] == color) insert(board.chain_head[adj]);
    }
  }

  // False when the head was there already.
  bool insert(Loc head) {
    if (contains(head)) return false;
    heads_[size_++] = head;
    return true;
  }

  template <typename Predicate>
  void keepIf(Predicate&& keep) {
    NeighborChains kept;
    for (Loc head : *this) {
      if (keep(head)) kept.insert(head);
    }
    *this = kept;
  }

  // The unused entries hold NULL_LOC, which is never a head.
  bool contains(Loc head) const {
    return anyOf(heads_[0] == head, heads_[1] == head, heads_[2] == head, heads_[3] == head);
  }
  bool empty() const { return size_ == 0; }
  const Loc* begin() const { return heads_.data(); }
  const Loc* end() const { return heads_.data() + size_; }

 private:
  std::array<Loc, 4> heads_{};
  int size_ = 0;
};
