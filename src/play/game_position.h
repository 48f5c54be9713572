#pragma once

#include "game/board.h"
#include "game/board_history.h"
#include "game/rules.h"
#include "game/types.h"

// A board, the game that led to it and the player to move.
struct GamePosition {
  Board board;
  BoardHistory hist;
  Player pla = P_BLACK;

  // A game that begins on this board.
  static GamePosition startingAt(const Board& board, Player pla, const Rules& rules, int encorePhase = 0) {
    return {board, BoardHistory(board, pla, rules, encorePhase), pla};
  }

  int numMoves() const { return static_cast<int>(hist.moveHistory.size()); }
  int boardArea() const { return board.x_size * board.y_size; }
  bool isFinished() const { return hist.isGameFinished; }
  bool isLegal(Move move) const { return hist.isLegal(board, move.loc, move.pla); }
  bool isLegal(Loc loc) const { return isLegal({loc, pla}); }

  // The move must be legal. Recorded games need not alternate, so a Move may be by either player.
  void play(Move move) {
    hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla);
    pla = opponentOf(move.pla);
  }
  void play(Loc loc) { play({loc, pla}); }

  GamePosition after(Loc loc) const {
    GamePosition next = *this;
    next.play(loc);
    return next;
  }
};
