#pragma once

#include "core/rand.h"
#include "game/board_history.h"

// A legal move for the next player that does not fill one of their own eyes, or a pass if there is none.
inline Loc randomLegalMove(const Board& board, const BoardHistory& hist, Rand& rand) {
  const Player pla = hist.presumedNextMovePla;
  const int size = board.arraySize();
  const int start = rand.nextInt(0, size - 1);
  for (int i = start; i < start + size; i++) {
    const auto loc = static_cast<Loc>(i < size ? i : i - size);
    if (board.colors[loc] != C_EMPTY) continue;
    const bool isOwnEye = !board.isAdjacentToPla(loc, C_EMPTY) && !board.isAdjacentToPla(loc, opponentOf(pla));
    if (!isOwnEye && hist.isLegal(board, loc, pla)) return loc;
  }
  return Board::PASS_LOC;
}

// Stops early when the game ends. Returns the number of moves played.
inline int playRandomMoves(Board& board, BoardHistory& hist, Rand& rand, int maxMoves) {
  int numMoves = 0;
  for (; numMoves < maxMoves && !hist.isGameFinished; numMoves++) {
    hist.makeBoardMoveAssumeLegal(board, randomLegalMove(board, hist, rand), hist.presumedNextMovePla);
  }
  return numMoves;
}
