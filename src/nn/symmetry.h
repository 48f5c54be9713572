#pragma once

#include "game/board.h"
#include "game/types.h"

// The eight symmetries of the square. A symmetry is three bits: the two mirrors apply first, then the transposition.
namespace SymmetryHelpers {

constexpr int NUM_SYMMETRIES = 8;
constexpr int MIRROR_Y = 1;
constexpr int MIRROR_X = 2;
constexpr int TRANSPOSE = 4;

// Where a symmetry takes the points of a rectangle. The transposition swaps the sides of the image.
class PointMapping {
 public:
  PointMapping(int xSize, int ySize, int symmetry);

  int imageXSize() const { return imageXSize_; }
  int imageYSize() const { return imageYSize_; }
  // The place, in the image's reading order, of the image of (x, y).
  int imageIndex(int x, int y) const { return origin_ + x * xStep_ + y * yStep_; }
  // Gives every point of `plane` the value that `image` holds at its image.
  void copyBack(const float* image, float* plane) const;

 private:
  int xSize_;
  int ySize_;
  int imageXSize_;
  int imageYSize_;
  int origin_ = 0;
  int xStep_;
  int yStep_;
};

// The symmetry that acts on a grid, which can be transposed only if it is square.
constexpr int effectiveOnGrid(int symmetry, int nnXLen, int nnYLen) {
  return nnXLen == nnYLen ? symmetry : symmetry & ~TRANSPOSE;
}

// The location of the image of (x, y) on the transformed board.
Loc symmetricLocation(int x, int y, const Board& board, int symmetry);

// A board with the stones and the simple-ko point at their images.
Board applySymmetryToBoard(const Board& board, int symmetry);

// Copies nSize rows of cSize channels of hSize x wSize values, each value to the image of its point.
void copyInputsWithSymmetry(const float* src, float* dst, int nSize, int hSize, int wSize, int cSize, bool useNHWC,
                            int symmetry);

// Copies nSize planes of hSize x wSize values back through the inverse of the symmetry.
void copyOutputsWithSymmetry(const float* src, float* dst, int nSize, int hSize, int wSize, int symmetry);

}  // namespace SymmetryHelpers
