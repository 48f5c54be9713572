// The opening patterns of the demonstration's 19x19 games.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "game/types.h"

class Rand;

// A move of a pattern: a fixed point, or none for a move that is chosen during play.
using PatternMove = std::optional<Loc>;
// Black moves first, and the colours alternate.
using OpeningPattern = std::vector<PatternMove>;

// What has been played of an opening.
class DemoOpeningCheck {
 public:
  void addMove(Loc loc, bool isFixed);
  size_t numMoves() const { return moves_.size(); }

  // Whether the variant fits the moves so far and can go on: its fixed moves are those played, and no free move has
  // come too close to a fixed one.
  bool accepts(const OpeningPattern& variant) const;

 private:
  std::vector<Loc> moves_;
  std::vector<Loc> fixedPoints_;
  std::vector<Loc> freePoints_;
};

// One pattern being played, in whichever of its eight orientations still fits.
class DemoOpening {
 public:
  static constexpr int BOARD_LEN = 19;

  static std::span<const OpeningPattern> patterns();

  // `rand` decides which orientations are preferred.
  DemoOpening(const OpeningPattern& pattern, Rand& rand);

  // Null once the opening is over.
  const PatternMove* nextMove() const;
  // Where the next move was played. There must be one.
  void addMove(Loc loc);

 private:
  std::vector<OpeningPattern> variants_;
  DemoOpeningCheck check_;
};
