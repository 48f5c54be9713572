#include "nn/backend/tensor.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>

namespace {

constexpr size_t CACHE_LINE_BYTES = 64;

void appendTiles(const BatchLayout::Row& row, int margin, int outsidePoint, std::vector<int>& points) {
  const int step = TILE_SIDE - 2 * margin;
  for (int top = -margin; top + margin < row.ySize; top += step) {
    for (int left = -margin; left + margin < row.xSize; left += step) {
      // A coordinate beyond the edge contributes so much that the sum is cut off at the outside point.
      std::array<int, TILE_SIDE> rowStarts{};
      std::array<int, TILE_SIDE> columns{};
      for (int i = 0; i < TILE_SIDE; i++) {
        rowStarts[i] = top + i >= 0 && top + i < row.ySize ? row.firstPoint + (top + i) * row.xSize : outsidePoint;
        columns[i] = left + i >= 0 && left + i < row.xSize ? left + i : outsidePoint;
      }
      std::array<int, TILE_ELEMENTS> tile{};
      for (int y = 0; y < TILE_SIDE; y++) {
        for (int x = 0; x < TILE_SIDE; x++) tile[y * TILE_SIDE + x] = std::min(rowStarts[y] + columns[x], outsidePoint);
      }
      points.insert(points.end(), tile.begin(), tile.end());
    }
  }
}

}  // namespace

float* AlignedFloats::reserve(size_t count) {
  if (count <= capacity_) return data_;
  const size_t paddedCount = count + CACHE_LINE_BYTES / sizeof(float);
  storage_ = std::make_unique<float[]>(paddedCount);
  void* start = storage_.get();
  size_t space = paddedCount * sizeof(float);
  data_ = static_cast<float*>(std::align(CACHE_LINE_BYTES, count * sizeof(float), start, space));
  capacity_ = count;
  return data_;
}

void BatchLayout::clear() {
  rows_.clear();
  numPoints_ = 0;
  maskedPoints_.clear();
}

void BatchLayout::addRow(int xSize, int ySize) {
  rows_.push_back(
      {.xSize = xSize, .ySize = ySize, .firstPoint = numPoints_, .maskSum = static_cast<float>(xSize * ySize)});
  numPoints_ += xSize * ySize;
}

void BatchLayout::applyMask(std::span<const float> mask) {
  assert(std::ssize(mask) == numPoints_);
  for (Row& row : rows_) {
    const std::span<const float> rowMask = mask.subspan(row.firstPoint, row.numPoints());
    row.maskSum = std::accumulate(rowMask.begin(), rowMask.end(), 0.0f);
  }
  for (int point = 0; point < numPoints_; point++) {
    if (mask[point] != 1.0f) maskedPoints_.push_back(point);
  }
}

std::span<const int> BatchLayout::tilePoints(int kernelSide) {
  Tiling& tiling = kernelSide == 3 ? tiling3x3_ : tiling5x5_;
  if (tiling.rows != rows_) {
    tiling.points.clear();
    for (const Row& row : rows_) appendTiles(row, kernelSide / 2, outsidePoint(), tiling.points);
    tiling.rows = rows_;
  }
  return tiling.points;
}

void Tensor::reshape(const BatchLayout& layout, int numChannels) {
  numChannels_ = numChannels;
  numGroups_ = ceilDiv(numChannels, kernels_.lanes);
  groupStride_ = ptrdiff_t{layout.outsidePoint() + 1} * kernels_.lanes;
  values_.reserve(numGroups_ * groupStride_);
}

void Tensor::setRow(const BatchLayout::Row& row, std::span<const float> dense) {
  assert(std::ssize(dense) >= ptrdiff_t{row.numPoints()} * numChannels_);
  const int lanes = kernels_.lanes;
  for (int point = row.firstPoint; point < row.firstPoint + row.numPoints(); point++) {
    clearPoint(point);
    for (int channel = 0; channel < numChannels_; channel++) {
      vectorAt(channel / lanes, point)[channel % lanes] = dense[channel];
    }
    dense = dense.subspan(numChannels_);
  }
}

void Tensor::getRow(const BatchLayout::Row& row, std::span<float> dense) const {
  assert(std::ssize(dense) >= ptrdiff_t{row.numPoints()} * numChannels_);
  const int lanes = kernels_.lanes;
  for (int channel = 0; channel < numChannels_; channel++) {
    const float* values = vectorAt(channel / lanes, row.firstPoint) + channel % lanes;
    for (ptrdiff_t i = 0; i < row.numPoints(); i++) dense[i * numChannels_ + channel] = values[i * lanes];
  }
}

void Tensor::clearPoint(int point) {
  for (int group = 0; group < numGroups_; group++) std::fill_n(vectorAt(group, point), kernels_.lanes, 0.0f);
}

void Tensor::clearMaskedPoints(const BatchLayout& layout) {
  for (const int point : layout.maskedPoints()) clearPoint(point);
}
