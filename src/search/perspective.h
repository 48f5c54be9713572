#pragma once

#include "game/types.h"

// Turns a score or a utility of white's into one of pla's, and back.
constexpr double fromSideOf(Player pla, double whiteValue) {
  return pla == P_BLACK ? -whiteValue : whiteValue;
}

constexpr double winrateFromSideOf(Player pla, double whiteWinrate) {
  return pla == P_BLACK ? 1.0 - whiteWinrate : whiteWinrate;
}

// A perspective is black, white, or empty for whoever is to move.
constexpr Player sideOf(Player perspective, Player plaToMove) {
  return isPlayer(perspective) ? perspective : plaToMove;
}
