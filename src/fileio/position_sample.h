#pragma once

#include <string>
#include <vector>

#include "fileio/sgf.h"
#include "game/board.h"
#include "game/types.h"

// A position given as a board and the few moves that lead from it, so that the network sees its recent history.
// Start-position and hint-position files hold one to a line.
struct Sgf::PositionSample {
  // The position before `moves`, with the player to move there and its turn number within the game.
  Board board;
  Player nextPla = P_BLACK;
  std::vector<Move> moves = {};
  int initialTurnNumber = 0;
  // A move to try after all of `moves`, or Board::NULL_LOC.
  Loc hintLoc = Board::NULL_LOC;
  double weight = 1.0;

  // One JSON object, without a line end.
  std::string toJsonLine() const;
  // Throws StringError on a malformed line, which includes a board with a side of 0. The locations are on the board,
  // but the moves and the hint need not be legal.
  static PositionSample ofJsonLine(const std::string& line);

  bool isEqualForTesting(const PositionSample& other, bool checkNumCaptures, bool checkSimpleKo) const;
};
