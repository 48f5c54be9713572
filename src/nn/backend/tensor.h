#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "nn/backend/kernels.h"

constexpr int ceilDiv(int value, int divisor) {
  return (value + divisor - 1) / divisor;
}

// Floats that start on a cache line, and those of a large page where they fill one. The storage only ever grows.
class AlignedFloats {
 public:
  // Makes room for `count` floats. If it has to grow for that, they all become 0.
  float* reserve(size_t count);

  float* data() const { return storage_.get(); }
  size_t capacity() const { return capacity_; }

 private:
  struct Free {
    void operator()(float* floats) const { std::free(floats); }
  };

  std::unique_ptr<float, Free> storage_;
  size_t capacity_ = 0;
};

// Numbers the points of a batch of rectangles, row after row, and cuts the rectangles into Winograd tiles.
//
// A 3x3 convolution cuts each row into whichever tiles take the fewest products for it, but for 7x7 tiles, which a row
// takes only if it needs at least 16 of them: the outputs of a row depend only on the row, in any batch.
class BatchLayout {
 public:
  struct Row {
    int xSize;
    int ySize;
    int firstPoint;
    float maskSum;  // the number of points on the board

    int numPoints() const { return xSize * ySize; }
    bool operator==(const Row&) const = default;
  };

  void clear();
  void addRow(int xSize, int ySize);

  // Takes the points whose mask is not 1 off the board. Only the layer self-checks have boards with holes.
  void applyMask(std::span<const float> mask);

  std::span<const Row> rows() const { return rows_; }
  int numPoints() const { return numPoints_; }
  std::span<const int> maskedPoints() const { return maskedPoints_; }

  // One more point, which stands for everything beyond the edges. With it, tiles need no edge cases.
  int outsidePoint() const { return numPoints_; }

  // The tilings that a convolution with this kernel can use.
  static std::span<const Tiling> tilingsFor(int kernelSide);

  // The point under each element of each tile, over the rows that use this tiling.
  std::span<const int> tilePoints(Tiling tiling);

 private:
  // Kept from batch to batch, since the next one usually has the same shape.
  struct Tiles {
    std::vector<Row> rows;
    std::vector<int> points;
  };

  std::vector<Row> rows_;
  int numPoints_ = 0;
  std::vector<int> maskedPoints_;
  Tiles tiles_[NUM_TILINGS];
};

// Channel values for every point of a batch, and for its outside point.
class Tensor {
 public:
  explicit Tensor(const Kernels& kernels) : kernels_(kernels) {}

  // Leaves the values unspecified, unless the shape is the one it had.
  void reshape(const BatchLayout& layout, int numChannels);

  // Copy one row from and to dense [point][channel] values.
  void setRow(const BatchLayout::Row& row, std::span<const float> dense);
  void getRow(const BatchLayout::Row& row, std::span<float> dense) const;

  void clearPoint(int point);
  void clearMaskedPoints(const BatchLayout& layout);

  int numChannels() const { return numChannels_; }
  int numGroups() const { return numGroups_; }
  Planes planes(int firstGroup = 0) const { return {values_.data() + firstGroup * groupStride_, groupStride_}; }
  PlanePoints rangeOf(const BatchLayout::Row& row) const { return {row.firstPoint, row.numPoints(), numGroups_}; }

  // The values of one group of channels at a point.
  float* vectorAt(int group, int point) const { return planes(group).data + ptrdiff_t{point} * kernels_.lanes; }

 private:
  const Kernels& kernels_;
  AlignedFloats values_;
  int numChannels_ = 0;
  int numGroups_ = 0;
  ptrdiff_t groupStride_ = 0;
};
