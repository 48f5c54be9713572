#pragma once

// How the game loop runs one game.
struct GameOptions {
  // Not counting extra black stones and opening moves.
  int maxMovesPerGame = 0;
  bool doEndGameIfAllPassAlive = true;
  bool clearBotBeforeSearch = true;
  bool logSearchInfo = false;
  bool logMoves = false;
};
