/*
 * Reduces a symmetry to a start offset and two steps, and uses them to carry board points and
 * network tensors to their image. The board functions and both copies go through PointMapping, so
 * they agree on where a point lands. Inputs are written at the image index and outputs are read
 * from it, so undoing a symmetry needs no inverse one.
 */
#include "nn/symmetry.h"

#include <cstddef>

#include "game/location.h"

namespace SymmetryHelpers {

PointMapping::PointMapping(int xSize, int ySize, int symmetry) : xSize_(xSize), ySize_(ySize) {
  const bool transpose = (symmetry & TRANSPOSE) != 0;
  imageXSize_ = transpose ? ySize : xSize;
  imageYSize_ = transpose ? xSize : ySize;
  // The steps belong to the source axes, so negating one below mirrors before the transposition. A
  // 3x2 board under TRANSPOSE and MIRROR_X has an image 2 wide, with xStep_ -2, yStep_ 1 and
  // origin_ 4, so (0, 0) lands at index 4, which is column 0 of row 2.
  xStep_ = transpose ? imageXSize_ : 1;
  yStep_ = transpose ? 1 : imageXSize_;
  if ((symmetry & MIRROR_X) != 0) {
    origin_ += (xSize - 1) * xStep_;
    xStep_ = -xStep_;
  }
  if ((symmetry & MIRROR_Y) != 0) {
    origin_ += (ySize - 1) * yStep_;
    yStep_ = -yStep_;
  }
}

void PointMapping::copyBack(const float* image, float* plane) const {
  for (int y = 0; y < ySize_; y++) {
    for (int x = 0; x < xSize_; x++) plane[x + y * xSize_] = image[imageIndex(x, y)];
  }
}

Loc symmetricLocation(int x, int y, const Board& board, int symmetry) {
  const PointMapping mapping(board.x_size, board.y_size, symmetry);
  const int index = mapping.imageIndex(x, y);
  const int width = mapping.imageXSize();
  return Location::getLoc(index % width, index / width, width);
}

Board applySymmetryToBoard(const Board& board, int symmetry) {
  const PointMapping mapping(board.x_size, board.y_size, symmetry);
  Board image(mapping.imageXSize(), mapping.imageYSize());
  Loc imageKoLoc = Board::NULL_LOC;
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) {
      const Loc loc = Location::getLoc(x, y, board.x_size);
      const Loc imageLoc = symmetricLocation(x, y, board, symmetry);
      image.setStone(imageLoc, board.colors[loc]);
      if (loc == board.ko_loc) imageKoLoc = imageLoc;
    }
  }
  // Placing a stone clears the ko point, so it comes last.
  image.setSimpleKoLoc(imageKoLoc);
  return image;
}

void copyInputsWithSymmetry(const float* src, float* dst, int nSize, int hSize, int wSize, int cSize, bool useNHWC,
                            int symmetry) {
  const PointMapping mapping(wSize, hSize, effectiveOnGrid(symmetry, wSize, hSize));
  const size_t area = static_cast<size_t>(hSize) * wSize;
  // Both layouts start row n at the same offset and differ only within it. With 3 channels on a
  // 2x2 grid, channel 1 of point 2 is at 1 + 2 * 3 = 7 in NHWC and at 4 + 2 = 6 otherwise.
  const size_t pointStride = useNHWC ? cSize : 1;
  const size_t channelStride = useNHWC ? 1 : area;
  for (int n = 0; n < nSize; n++) {
    for (int c = 0; c < cSize; c++) {
      const size_t start = n * area * cSize + c * channelStride;
      for (int y = 0; y < hSize; y++) {
        for (int x = 0; x < wSize; x++) {
          dst[start + mapping.imageIndex(x, y) * pointStride] = src[start + (x + y * wSize) * pointStride];
        }
      }
    }
  }
}

void copyOutputsWithSymmetry(const float* src, float* dst, int nSize, int hSize, int wSize, int symmetry) {
  const PointMapping mapping(wSize, hSize, effectiveOnGrid(symmetry, wSize, hSize));
  const size_t area = static_cast<size_t>(hSize) * wSize;
  for (int n = 0; n < nSize; n++) mapping.copyBack(src + n * area, dst + n * area);
}

}  // namespace SymmetryHelpers
