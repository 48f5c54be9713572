#pragma once

#include <string>

#include "game/board.h"
#include "game/board_history.h"

// A position with its history, built move by move.
struct PlayedGame {
  explicit PlayedGame(const Board& start, const Rules& rules = {}, Player firstPla = P_BLACK)
      : board(start), hist(start, firstPla, rules, 0), nextPla(firstPla) {}

  // Legal moves such as "D4 pass C3", the players alternating.
  PlayedGame& play(const std::string& moves);
  // Seeded legal moves that pass only when they find nothing else.
  PlayedGame& playRandomly(int numMoves, const std::string& seed);

  Board board;
  BoardHistory hist;
  Player nextPla;
};
