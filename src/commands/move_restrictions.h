#pragma once

#include <span>
#include <vector>

#include "game/board.h"

// Moves that a search must not try near its root, in the form that Search::setAvoidMoveUntilByLoc takes.
struct MoveRestrictions {
  enum class Kind { Avoid, AllowOnly };

  // Keeps `pla` off the listed moves, or off all others, for the first `untilDepth` plies. `arraySize` is the board's.
  void add(Kind kind, Player pla, std::span<const Loc> locs, int untilDepth, int arraySize) {
    std::vector<int>& avoidUntil = pla == P_BLACK ? avoidMoveUntilByLocBlack : avoidMoveUntilByLocWhite;
    avoidUntil.resize(arraySize);
    if (kind == Kind::AllowOnly) avoidUntil.assign(arraySize, untilDepth);
    for (Loc loc : locs) avoidUntil[loc] = kind == Kind::AllowOnly ? 0 : untilDepth;
  }

  std::vector<int> avoidMoveUntilByLocBlack;
  std::vector<int> avoidMoveUntilByLocWhite;
};
