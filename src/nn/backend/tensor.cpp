#include "nn/backend/tensor.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <utility>

#include "core/cache_line.h"
#include "core/platform.h"

namespace {

constexpr Tiling TILINGS_FOR_3X3[] = {SIX_FOR_3X3, FIVE_FOR_3X3, SEVEN_FOR_3X3};
constexpr Tiling TILINGS_FOR_5X5[] = {SIX_FOR_5X5};

// A 7x7 tile's weights take 49 floats for each 9 of a 3x3 kernel, and a large network's weights come from main memory
// for each board: a board of fewer such tiles would wait for them longer than the products it saves.
constexpr int MIN_TILES_OF_SEVEN = 16;

// The outputs of one line of a tile, which is how far apart the tiles are.
int outputSideOf(TileShape shape) {
  return shape.side - 2 * (shape.kernelSide / 2);
}

int numTilesOf(const BatchLayout::Row& row, TileShape shape) {
  return ceilDiv(row.xSize, outputSideOf(shape)) * ceilDiv(row.ySize, outputSideOf(shape));
}

// The tiles that take the fewest products for the row; ties go to the larger ones.
Tiling tilingOf(const BatchLayout::Row& row, int kernelSide) {
  if (kernelSide == 5) return SIX_FOR_5X5;
  const auto productsOf = [&](Tiling tiling) {
    const TileShape shape = TILE_SHAPES[tiling];
    const int numTiles = numTilesOf(row, shape);
    if (tiling == SEVEN_FOR_3X3 && numTiles < MIN_TILES_OF_SEVEN) return std::numeric_limits<int>::max();
    return numTiles * shape.elements;
  };
  return std::ranges::min(TILINGS_FOR_3X3, std::less{}, [&](Tiling tiling) {
    return std::pair{productsOf(tiling), -TILE_SHAPES[tiling].side};
  });
}

void appendTiles(const BatchLayout::Row& row, TileShape shape, int outsidePoint, std::vector<int>& points) {
  const int margin = shape.kernelSide / 2;
  const int step = outputSideOf(shape);
  for (int top = -margin; top + margin < row.ySize; top += step) {
    for (int left = -margin; left + margin < row.xSize; left += step) {
      // A coordinate beyond the edge contributes so much that the sum is cut off at the outside point.
      std::array<int, MAX_TILE_SIDE> rowStarts{};
      std::array<int, MAX_TILE_SIDE> columns{};
      for (int i = 0; i < shape.side; i++) {
        rowStarts[i] = top + i >= 0 && top + i < row.ySize ? row.firstPoint + (top + i) * row.xSize : outsidePoint;
        columns[i] = left + i >= 0 && left + i < row.xSize ? left + i : outsidePoint;
      }
      for (int y = 0; y < shape.side; y++) {
        for (int x = 0; x < shape.side; x++) points.push_back(std::min(rowStarts[y] + columns[x], outsidePoint));
      }
    }
  }
}

}  // namespace

float* AlignedFloats::reserve(size_t count) {
  if (count <= capacity_) return data();
  const size_t bytes = count * sizeof(float);
  // The weights of a large layer are read from end to end for every board: on large pages, far fewer translations.
  // Only the whole large pages are asked for, so that the memory in use stays what was asked for.
  const size_t largePages = bytes / Platform::LARGE_PAGE_BYTES * Platform::LARGE_PAGE_BYTES;
  const size_t alignment = largePages > 0 ? Platform::LARGE_PAGE_BYTES : CACHE_LINE_SIZE;
  storage_.reset(static_cast<float*>(std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment)));
  if (storage_ == nullptr) throw std::bad_alloc();
  if (largePages > 0) Platform::adviseLargePages(storage_.get(), largePages);
  std::memset(storage_.get(), 0, bytes);
  capacity_ = count;
  return data();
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

std::span<const Tiling> BatchLayout::tilingsFor(int kernelSide) {
  assert(kernelSide == 3 || kernelSide == 5);
  if (kernelSide == 3) return TILINGS_FOR_3X3;
  return TILINGS_FOR_5X5;
}

std::span<const int> BatchLayout::tilePoints(Tiling tiling) {
  const TileShape shape = TILE_SHAPES[tiling];
  Tiles& tiles = tiles_[tiling];
  if (tiles.rows != rows_) {
    tiles.points.clear();
    for (const Row& row : rows_) {
      if (tilingOf(row, shape.kernelSide) == tiling) appendTiles(row, shape, outsidePoint(), tiles.points);
    }
    tiles.rows = rows_;
  }
  return tiles.points;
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
