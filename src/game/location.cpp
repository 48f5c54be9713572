/*
 * Unpacks locations into columns and rows, measures and reflects them there, and converts them to
 * and from text. A Loc counts cells row by row with the walls included, so xSize is needed to take
 * one apart and must be the one it was packed with. Text goes through tryOfString, which picks one
 * of two private parsers and checks the bounds once for both; ofString adds the exception, and
 * parseSequence calls it for each word. The overloads that take a Board only pass on its sizes.
 */
#include "game/location.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/errors.h"
#include "core/global.h"
#include "game/board.h"

namespace {

constexpr std::string_view COLUMN_LETTERS = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
constexpr int NUM_COLUMN_LETTERS = COLUMN_LETTERS.size();
// 25 * 25 = 625 columns. Names of one or two letters reach 25 + 625 = 650, so every column of a
// board within this limit has one.
constexpr int MAX_WIDTH_WITH_LETTERS = NUM_COLUMN_LETTERS * NUM_COLUMN_LETTERS;

struct Point {
  int x = 0;
  int y = 0;

  bool isWithin(int xSize, int ySize) const { return x >= 0 && x < xSize && y >= 0 && y < ySize; }
};

Point pointOf(Loc loc, int xSize) {
  return {Location::getX(loc, xSize), Location::getY(loc, xSize)};
}

Point difference(Loc a, Loc b, int xSize) {
  const Point from = pointOf(a, xSize);
  const Point to = pointOf(b, xSize);
  return {to.x - from.x, to.y - from.y};
}

// "(X,Y)"
std::optional<Point> parseXY(const std::string& text) {
  // The caller has made sure of a leading bracket and at least two characters, so the substr below
  // cannot start past the end. Bounds are left to tryOfString.
  if (text.back() != ')') return std::nullopt;
  const std::vector<std::string> pieces = Global::split(text.substr(1, text.size() - 2), ',');
  Point point;
  if (pieces.size() != 2 || !Global::tryStringToInt(pieces[0], point.x) ||
      !Global::tryStringToInt(pieces[1], point.y)) {
    return std::nullopt;
  }
  return point;
}

// "Q16" or "AB7": upper case, at least two characters.
std::optional<Point> parseVertex(const std::string& text, int ySize) {
  const size_t numLetters = Global::isAlpha(text[1]) ? 2 : 1;
  int x = -1;
  for (char letter : text.substr(0, numLetters)) {
    const size_t index = COLUMN_LETTERS.find(letter);
    if (index == std::string_view::npos) return std::nullopt;
    // A first letter counts from 1 once a second follows: "AB" gives 0 for the A, then (0 + 1) *
    // 25 + 1 = 26. columnName is the inverse.
    x = (x + 1) * NUM_COLUMN_LETTERS + static_cast<int>(index);
  }
  int row = 0;
  if (!Global::tryStringToInt(text.substr(numLetters), row) || row < 1 || row > ySize) return std::nullopt;
  // Text numbers the rows from the bottom, y from the top: "Q16" on 19 rows gives y = 3.
  return Point{x, ySize - row};
}

}  // namespace

int Location::manhattanDistance(Loc a, Loc b, int xSize) {
  const auto [dx, dy] = difference(a, b, xSize);
  return std::abs(dx) + std::abs(dy);
}

int Location::euclideanDistanceSquared(Loc a, Loc b, int xSize) {
  const auto [dx, dy] = difference(a, b, xSize);
  return dx * dx + dy * dy;
}

Loc Location::getCenterLoc(int xSize, int ySize) {
  if (xSize % 2 == 0 || ySize % 2 == 0) return Board::NULL_LOC;
  return getLoc(xSize / 2, ySize / 2, xSize);
}

// The special values are returned first because they have no column or row to reflect. On 19x19,
// (3,3) goes to (15,15).
Loc Location::getMirrorLoc(Loc loc, int xSize, int ySize) {
  if (loc == Board::NULL_LOC || loc == Board::PASS_LOC) return loc;
  const auto [x, y] = pointOf(loc, xSize);
  return getLoc(xSize - 1 - x, ySize - 1 - y, xSize);
}

bool Location::isCentral(Loc loc, int xSize, int ySize) {
  const auto [x, y] = pointOf(loc, xSize);
  // An odd side makes both bounds equal, 9 and 9 for 19; an even side leaves two values, 8 and 9
  // for 18.
  return x >= (xSize - 1) / 2 && x <= xSize / 2 && y >= (ySize - 1) / 2 && y <= ySize / 2;
}

std::string Location::columnName(int x) {
  std::string name;
  if (x >= NUM_COLUMN_LETTERS) name += COLUMN_LETTERS[x / NUM_COLUMN_LETTERS - 1];
  name += COLUMN_LETTERS[x % NUM_COLUMN_LETTERS];
  return name;
}

std::string Location::toString(Loc loc, int xSize, int ySize) {
  const Point point = pointOf(loc, xSize);
  // The pass and the null location take this way out too, and toXYString names them.
  if (xSize > MAX_WIDTH_WITH_LETTERS || !point.isWithin(xSize, ySize)) return toXYString(loc, xSize);
  return columnName(point.x) + std::to_string(ySize - point.y);
}

std::string Location::toString(Loc loc, const Board& board) {
  return toString(loc, board.x_size, board.y_size);
}

std::string Location::toXYString(Loc loc, int xSize) {
  if (loc == Board::PASS_LOC) return "pass";
  if (loc == Board::NULL_LOC) return "null";
  return Global::strprintf("(%d,%d)", getX(loc, xSize), getY(loc, xSize));
}

bool Location::tryOfString(const std::string& text, int xSize, int ySize, Loc& loc) {
  const std::string word = Global::toUpper(Global::trim(text));
  if (word.size() < 2) return false;
  if (word == "PASS" || word == "PSS") {
    loc = Board::PASS_LOC;
    return true;
  }
  const std::optional<Point> point = word.front() == '(' ? parseXY(word) : parseVertex(word, ySize);
  if (!point || !point->isWithin(xSize, ySize)) return false;
  loc = getLoc(point->x, point->y, xSize);
  return true;
}

bool Location::tryOfString(const std::string& text, const Board& board, Loc& loc) {
  return tryOfString(text, board.x_size, board.y_size, loc);
}

Loc Location::ofString(const std::string& text, int xSize, int ySize) {
  Loc loc = Board::NULL_LOC;
  if (!tryOfString(text, xSize, ySize, loc))
    throw StringError("Could not parse board location: " + Global::quoteInput(text));
  return loc;
}

Loc Location::ofString(const std::string& text, const Board& board) {
  return ofString(text, board.x_size, board.y_size);
}

std::vector<Loc> Location::parseSequence(const std::string& text, const Board& board) {
  std::vector<Loc> locs;
  for (const std::string& piece : Global::split(Global::trim(text), ' ')) {
    // Empty pieces are skipped, so an empty text gives an empty list. A pair such as "(3,4)" must
    // hold no space, or it is cut in two and refused.
    const std::string word = Global::trim(piece);
    if (!word.empty()) locs.push_back(ofString(word, board));
  }
  return locs;
}
