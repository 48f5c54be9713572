#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/hash.h"
#include "nn/nn_pos.h"

// The probability of every move; an illegal move holds a negative value. Only the board's points are stored.
class NNPolicy {
 public:
  static constexpr float ILLEGAL = -1.0f;

  NNPolicy() : NNPolicy(BoardOnGrid{}) {}
  // Every move starts out illegal.
  explicit NNPolicy(const BoardOnGrid& shape) : shape_(shape), values_(shape.area() + 1, ILLEGAL) {}

  const BoardOnGrid& shape() const { return shape_; }

  // By policy position; ILLEGAL for any position that is neither on the board nor the pass.
  float operator[](int pos) const {
    if (pos == shape_.passPos()) return pass();
    const int index = shape_.indexOfPos(pos);
    return index == BoardOnGrid::OFF_BOARD ? ILLEGAL : values_[index];
  }
  float atXY(int x, int y) const { return values_[shape_.indexOfXY(x, y)]; }
  // For a point of the board, the pass, or the null location, which is ILLEGAL.
  float atLoc(Loc loc) const { return loc == Board::NULL_LOC ? ILLEGAL : values_[indexOfMove(loc)]; }
  float pass() const { return values_.back(); }

  // The board's points in reading order and then the pass: the order of the policy positions, without those off the
  // board. Loops over all moves run over this, so that their cost does not depend on the grid.
  std::span<const float> values() const { return values_; }
  std::span<float> values() { return values_; }

  // Between a move (a point of the board or the pass) and its index in values().
  int indexOfMove(Loc loc) const { return loc == Board::PASS_LOC ? shape_.area() : shape_.indexOfLoc(loc); }
  Loc moveAtIndex(int index) const {
    if (index == shape_.area()) return Board::PASS_LOC;
    return Location::getLoc(index % shape_.xSize, index / shape_.xSize, shape_.xSize);
  }

  bool operator==(const NNPolicy&) const = default;

 private:
  BoardOnGrid shape_;
  std::vector<float> values_;
};

// The expected owner of every point, from +1 for white to -1 for black. Only the board's points are stored.
class NNOwnerMap {
 public:
  // Every point starts out at 0.
  explicit NNOwnerMap(const BoardOnGrid& shape) : shape_(shape), values_(shape.area(), 0.0f) {}

  const BoardOnGrid& shape() const { return shape_; }

  // By grid position; 0 off the board.
  float operator[](int pos) const {
    const int index = shape_.indexOfPos(pos);
    return index == BoardOnGrid::OFF_BOARD ? 0.0f : values_[index];
  }
  // For a point of the board.
  float atXY(int x, int y) const { return values_[shape_.indexOfXY(x, y)]; }
  float atLoc(Loc loc) const { return values_[shape_.indexOfLoc(loc)]; }

  // The board's points in reading order.
  std::span<const float> values() const { return values_; }
  std::span<float> values() { return values_; }

  bool operator==(const NNOwnerMap&) const = default;

 private:
  BoardOnGrid shape_;
  std::vector<float> values_;
};

// One evaluation, from white's side. The cache and the search nodes share it between threads, so nobody may change it
// once it is shared: the search gives its noised policy to a copy.
struct NNOutput {
  NNOutput() = default;
  // With every move illegal and no ownership.
  explicit NNOutput(const BoardOnGrid& shape) : policyProbs(shape), nnXLen(shape.nnXLen), nnYLen(shape.nnYLen) {}
  // The average of one or more evaluations of a position. Ownership is averaged over those that have it. If they
  // disagree on the legal moves, the policy is that of the first.
  explicit NNOutput(std::span<const std::shared_ptr<NNOutput>> outputs);

  const NNPolicy& getPolicyProbsMaybeNoised() const { return noisedPolicyProbs ? *noisedPolicyProbs : policyProbs; }

  // The values, then the policy and the ownership in thousandths, laid out as the board.
  void debugPrint(std::ostream& out, const Board& board) const;

  Hash128 nnHash{};
  float whiteWinProb = 0.0f;
  float whiteLossProb = 0.0f;
  float whiteNoResultProb = 0.0f;
  float whiteScoreMean = 0.0f;
  float whiteScoreMeanSq = 0.0f;
  float whiteLead = 0.0f;
  // These three are -1 when the model does not estimate them.
  float varTimeLeft = 0.0f;
  float shorttermWinlossError = 0.0f;
  float shorttermScoreError = 0.0f;

  NNPolicy policyProbs;
  int nnXLen = 0;
  int nnYLen = 0;
  std::optional<NNOwnerMap> whiteOwnerMap;    // present when it was asked for
  std::optional<NNPolicy> noisedPolicyProbs;  // set by the search for its root
};
