/*
 * Supplies opening patterns for 19x19 games and follows a chosen one in all eight orientations of
 * the board at once. The constructor makes the turned copies and shuffles them, and the check then
 * tests them against the moves played so far. The next move comes from the first copy that still
 * fits, so the orientation stays open until the moves settle it. A caller asks for the next move,
 * plays it and reports where it went, in that order.
 */
#include "commands/tools/demo_opening.h"

#include <algorithm>
#include <cstdlib>

#include "core/rand.h"
#include "game/location.h"

namespace {

constexpr int LEN = DemoOpening::BOARD_LEN;
// Three independent bits, two mirrorings and a transposition, give 2 * 2 * 2 = 8 orientations,
// numbered 0 to 7.
constexpr int NUM_ORIENTATIONS = 8;
constexpr int MIRROR_X = 1;
constexpr int MIRROR_Y = 2;
constexpr int TRANSPOSE = 4;

constexpr PatternMove FREE = std::nullopt;

constexpr Loc at(int x, int y) {
  return Location::getLoc(x, y, LEN);
}

// Mirrors first and transposes last. Orientation 5 is MIRROR_X with TRANSPOSE: the point (2, 3)
// becomes (16, 3) and then (3, 16).
Loc oriented(Loc loc, int orientation) {
  int x = Location::getX(loc, LEN);
  int y = Location::getY(loc, LEN);
  if (orientation & MIRROR_X) x = LEN - 1 - x;
  if (orientation & MIRROR_Y) y = LEN - 1 - y;
  return orientation & TRANSPOSE ? at(y, x) : at(x, y);
}

// Within one row and one column.
bool isNearAny(Loc loc, const std::vector<Loc>& points) {
  // Diagonal neighbours and the point itself count as near: (4, 4) is near (3, 3), but (5, 3) is
  // not. An empty list gives false.
  return std::ranges::any_of(points, [loc](Loc point) {
    return std::abs(Location::getX(loc, LEN) - Location::getX(point, LEN)) <= 1 &&
           std::abs(Location::getY(loc, LEN) - Location::getY(point, LEN)) <= 1;
  });
}

}  // namespace

void DemoOpeningCheck::addMove(Loc loc, bool isFixed) {
  moves_.push_back(loc);
  (isFixed ? fixedPoints_ : freePoints_).push_back(loc);
}

bool DemoOpeningCheck::accepts(const OpeningPattern& variant) const {
  // The variant is indexed without a check, so it must have at least as many entries as there are
  // moves.
  for (size_t i = 0; i < moves_.size(); i++) {
    if (variant[i] ? *variant[i] != moves_[i] : isNearAny(moves_[i], fixedPoints_)) return false;
  }
  // A variant that has been played to its end still fits. Returning here also keeps the next line
  // from reading past its last entry.
  if (moves_.size() == variant.size()) return true;
  const PatternMove& next = variant[moves_.size()];
  // A free move has no point yet, so there is nothing to compare and it passes.
  return !next || !isNearAny(*next, freePoints_);
}

std::span<const OpeningPattern> DemoOpening::patterns() {
  // A pattern that is listed twice is drawn twice as often.
  static const OpeningPattern PATTERNS[] = {
      {at(3, 3), FREE, at(15, 3), FREE, at(9, 3)},
      {at(3, 3), FREE, at(16, 3), FREE, at(10, 2)},
      {at(3, 3), FREE, at(16, 3), FREE, at(10, 2)},
      {at(3, 3), FREE, at(16, 3), FREE, at(10, 3)},
      {at(3, 3), FREE, at(16, 3), FREE, at(11, 2)},
      {at(3, 3), at(15, 15), at(16, 3), FREE, at(16, 13), at(13, 16), at(15, 9)},
      {at(3, 3), at(15, 15), at(16, 3), FREE, at(16, 13), at(13, 16), at(15, 9)},
      {at(3, 3), at(15, 15), at(15, 2), FREE, at(16, 13), at(13, 16), at(16, 8)},
      {at(3, 3), at(15, 15), at(15, 2), FREE, at(16, 13), at(13, 16), at(16, 8)},
      {at(3, 3), at(15, 15), at(15, 2), FREE, at(16, 13), at(13, 16), at(16, 7)},
      {at(15, 2), at(15, 15), FREE, FREE, at(16, 13), at(13, 16), at(16, 7)},
      {at(15, 3), at(15, 15), FREE, FREE, at(16, 13), at(13, 16), at(15, 9)},
      {at(3, 3), at(15, 16), at(16, 3), FREE, at(15, 14), at(14, 3)},
      {at(2, 2), FREE, at(16, 2)},
      {at(2, 3), FREE, at(4, 2)},
      {at(2, 3), FREE, at(4, 3)},
      {at(4, 4)},
      {at(2, 4)},
      {at(3, 4)},
      {at(2, 2)},
      {at(3, 2), at(2, 5)},
      {at(9, 9)},
      {at(1, 1)},
      {at(16, 15), at(3, 16), at(15, 2), at(14, 16), FREE, at(16, 4), at(15, 14)},
      {at(16, 13), at(3, 15), at(13, 2), FREE, at(9, 16)},
      {at(15, 15), at(3, 15), FREE, FREE, at(5, 16), at(7, 16)},
      {at(15, 15), at(3, 15), FREE, FREE, at(5, 16), at(8, 15)},
      {at(15, 15), at(3, 15), FREE, FREE, at(2, 13), at(2, 11)},
      {at(15, 15), at(3, 15), FREE, FREE, at(2, 13), at(3, 10)},
      {at(15, 15), at(3, 16), FREE, FREE, at(2, 14), at(4, 15), at(2, 10)},
      {at(15, 15), at(3, 16), FREE, FREE, at(2, 14), at(2, 12)},
      {at(15, 15), at(3, 16), FREE, FREE, at(2, 14), at(3, 11)},
      {at(15, 15), at(3, 16), FREE, FREE, at(3, 14)},
      {at(15, 15), at(3, 16), FREE, FREE, at(3, 14), at(2, 12)},
      {at(15, 15), at(3, 16), FREE, FREE, at(3, 14), at(3, 11)},
      {at(3, 3), FREE, at(15, 2), FREE, at(16, 4), at(9, 2)},
      {at(4, 3), FREE, at(16, 3), FREE, at(10, 3)},
      {at(4, 4), FREE, at(16, 4), FREE, at(10, 4)},
      {at(9, 9), FREE, at(9, 15), FREE, at(9, 3), FREE, at(8, 12), FREE, at(10, 6)},
      {at(9, 8), FREE, at(8, 11), FREE, at(10, 5)},
      {at(3, 2), at(3, 4), at(16, 3), at(14, 3), at(15, 16), at(15, 14)},
      {at(12, 14), FREE, at(14, 6), FREE, at(4, 12), FREE, at(6, 4)},
      {at(9, 9), at(9, 10), at(10, 10), at(10, 9)},
      {at(9, 8), FREE, at(9, 10)},
  };
  // The table is built on the first call and lives until the program ends, so the span stays
  // valid.
  return PATTERNS;
}

DemoOpening::DemoOpening(const OpeningPattern& pattern, Rand& rand) : variants_(NUM_ORIENTATIONS, pattern) {
  for (int orientation = 0; orientation < NUM_ORIENTATIONS; orientation++) {
    for (PatternMove& move : variants_[orientation]) {
      // Free entries stay empty in every copy, so a given move number is free in all the variants
      // or in none.
      if (move) move = oriented(*move, orientation);
    }
  }
  // The search for a fitting variant takes the first one, so this order is what makes the choice
  // of orientation random.
  rand.shuffle(variants_);
}

const PatternMove* DemoOpening::nextMove() const {
  const auto fitting = std::ranges::find_if(variants_, [this](const auto& variant) { return check_.accepts(variant); });
  // The opening ends when no orientation fits or when the fitting one is played out. The first
  // test guards the second, since the end iterator has no entry to ask for a size.
  if (fitting == variants_.end() || check_.numMoves() == fitting->size()) return nullptr;
  return &(*fitting)[check_.numMoves()];
}

void DemoOpening::addMove(Loc loc) {
  // The kind of the move is looked up before the move is recorded, because recording it moves
  // nextMove on to the following entry.
  check_.addMove(loc, nextMove()->has_value());
}
