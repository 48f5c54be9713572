#pragma once

#include <string>
#include <vector>

#include "game/types.h"

class Board;

// Arithmetic and text forms of locations. Column x = 0 is the left edge and row y = 0 the top. A row of walls lies
// above and below the board, and one wall between the end of each row and the start of the next.
namespace Location {

constexpr Loc getLoc(int x, int y, int xSize) {
  return static_cast<Loc>((x + 1) + (y + 1) * (xSize + 1));
}
constexpr int getX(Loc loc, int xSize) {
  return loc % (xSize + 1) - 1;
}
constexpr int getY(Loc loc, int xSize) {
  return loc / (xSize + 1) - 1;
}

int manhattanDistance(Loc a, Loc b, int xSize);
int euclideanDistanceSquared(Loc a, Loc b, int xSize);

// Board::NULL_LOC unless both sizes are odd.
Loc getCenterLoc(int xSize, int ySize);
// The reflection through the centre. The null location and the pass stay as they are.
Loc getMirrorLoc(Loc loc, int xSize, int ySize);
// In the middle column and row, or in the two middle ones of an even side.
bool isCentral(Loc loc, int xSize, int ySize);

// "pass", "null", a vertex such as "Q16" or "AB7", or "(x,y)" for a location off the board.
std::string toString(Loc loc, int xSize, int ySize);
std::string toString(Loc loc, const Board& board);
// "pass", "null" or "(x,y)".
std::string toXYString(Loc loc, int xSize);

// Accepts a vertex, "(x,y)", "pass" or "pss", in any case. Leaves `loc` alone on failure.
bool tryOfString(const std::string& text, int xSize, int ySize, Loc& loc);
bool tryOfString(const std::string& text, const Board& board, Loc& loc);
// Throw StringError where tryOfString fails.
Loc ofString(const std::string& text, int xSize, int ySize);
Loc ofString(const std::string& text, const Board& board);
// Locations separated by spaces. Throws StringError at the first bad one.
std::vector<Loc> parseSequence(const std::string& text, const Board& board);

// The letters of column x: "A" to "Z" without "I", then "AA", "AB" and so on.
std::string columnName(int x);

}  // namespace Location

// The points of a board, row by row from the top left, for a range-based loop.
class PointRange {
 public:
  class Iterator {
   public:
    constexpr Iterator(int loc, int xSize) : loc_(loc), rowEnd_(loc + xSize), stride_(xSize + 1) {}

    constexpr Loc operator*() const { return static_cast<Loc>(loc_); }
    constexpr bool operator==(const Iterator& other) const { return loc_ == other.loc_; }
    constexpr Iterator& operator++() {
      if (++loc_ == rowEnd_) {
        loc_++;
        rowEnd_ += stride_;
      }
      return *this;
    }

   private:
    int loc_;
    int rowEnd_;
    int stride_;
  };

  constexpr PointRange(int xSize, int ySize) : xSize_(xSize), ySize_(xSize > 0 ? ySize : 0) {}

  constexpr Iterator begin() const { return {Location::getLoc(0, 0, xSize_), xSize_}; }
  constexpr Iterator end() const { return {Location::getLoc(0, ySize_, xSize_), xSize_}; }

 private:
  int xSize_;
  int ySize_;
};
