#pragma once

#include "game/board.h"
#include "game/location.h"
#include "game/types.h"

// Positions on the network's grid of nnXLen x nnYLen points, in whose top-left corner the board sits. A policy has one
// position for every grid point, in reading order, and then one for the pass.
namespace NNPos {

constexpr int MAX_NN_POLICY_SIZE = Board::MAX_LEN * Board::MAX_LEN + 1;

constexpr int policySizeFor(int nnXLen, int nnYLen) {
  return nnXLen * nnYLen + 1;
}

constexpr int xyToNNPos(int x, int y, int nnXLen) {
  return x + y * nnXLen;
}

// The null location maps to a position past the pass.
inline int locationToNNPos(Loc loc, int boardXSize, int nnXLen, int nnYLen) {
  if (loc == Board::PASS_LOC) return nnXLen * nnYLen;
  if (loc == Board::NULL_LOC) return nnXLen * (nnYLen + 1);
  return xyToNNPos(Location::getX(loc, boardXSize), Location::getY(loc, boardXSize), nnXLen);
}

// The null location for a position off the board.
inline Loc nnPosToLocation(int pos, int boardXSize, int boardYSize, int nnXLen, int nnYLen) {
  if (pos == nnXLen * nnYLen) return Board::PASS_LOC;
  const int x = pos % nnXLen;
  const int y = pos / nnXLen;
  if (x < 0 || x >= boardXSize || y < 0 || y >= boardYSize) return Board::NULL_LOC;
  return Location::getLoc(x, y, boardXSize);
}

}  // namespace NNPos

// A board placed on a grid. Whatever is kept for each point is stored for the board alone, in reading order; the
// place of a point in that order is its index.
struct BoardOnGrid {
  static constexpr int OFF_BOARD = -1;

  int xSize = 0;
  int ySize = 0;
  int nnXLen = 0;
  int nnYLen = 0;

  int area() const { return xSize * ySize; }
  int passPos() const { return nnXLen * nnYLen; }

  int indexOfXY(int x, int y) const { return x + y * xSize; }
  // For a point of the board.
  int indexOfLoc(Loc loc) const { return indexOfXY(Location::getX(loc, xSize), Location::getY(loc, xSize)); }
  // OFF_BOARD for any position that is not a point of the board, the pass included.
  int indexOfPos(int pos) const {
    if (pos < 0 || pos >= nnXLen * ySize) return OFF_BOARD;
    if (xSize == nnXLen) return pos;
    const int x = pos % nnXLen;
    return x < xSize ? indexOfXY(x, pos / nnXLen) : OFF_BOARD;
  }

  bool operator==(const BoardOnGrid&) const = default;
};
