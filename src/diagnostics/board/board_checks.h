#pragma once

#include "game/board.h"

// The check groups of the board. Each prints its banner, and ends the process at the first failure.
void runBoardIOTests();
void runBoardBasicTests();
void runBoardAreaTests();
void runBoardUndoTests();
void runBoardHandicapTest();
void runBoardStressTests();

// Compares only the colours and the capture counts.
inline bool boardsSeemEqual(const Board& a, const Board& b) {
  return a.colors == b.colors && a.numBlackCaptures == b.numBlackCaptures && a.numWhiteCaptures == b.numWhiteCaptures;
}
