#pragma once

#include "core/hash.h"
#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"

// How a game began. The defaults describe a game with nothing special about its start.
struct GameInitProperties {
  bool isStartPosition = false;  // From a stored position without a usable hint.
  bool isHintPosition = false;   // From a stored position with a usable hint move.
  bool allowPolicyInit = true;   // The game may be opened with moves drawn from the policy.
  bool isFork = false;           // From a fork of an earlier game.
  bool isHintFork = false;       // That fork plays a hint which the earlier game passed over.

  // The hint applies when the history holds this many moves and the board has this hash.
  int hintTurn = -1;
  Hash128 hintPosHash = {};
  Loc hintLoc = Board::NULL_LOC;

  // Log2 of how many times more playouts the given player gets than the opponent; C_EMPTY for an even game.
  double playoutDoublingAdvantage = 0.0;
  Player playoutDoublingAdvantagePla = C_EMPTY;

  bool hintAppliesTo(const Board& board, const BoardHistory& hist) const {
    return hintLoc != Board::NULL_LOC && hintTurn == std::ssize(hist.moveHistory) && hintPosHash == board.pos_hash;
  }
};
