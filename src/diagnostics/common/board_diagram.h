#pragma once

#include "game/board.h"

// A position of a self-check, as Board::parseBoard reads it.
struct BoardDiagram {
  int xSize;
  int ySize;
  const char* rows;

  Board parse() const { return Board::parseBoard(xSize, ySize, rows); }
};
