#pragma once

// The handicap and komi drawn for one game, and what the game loop still has to do about them.
struct ExtraBlackAndKomi {
  // Black stones to place before the first move.
  int extraBlack = 0;
  float komi = 7.5f;
  // The centre that `komi` was drawn around. A fair komi replaces the centre and keeps the drawn offset.
  float komiMean = 7.5f;
  // Search the starting position for a fair komi.
  bool compensateKomi = false;
  // Search an empty board of the same size for a fair komi, which leaves a handicap uncompensated.
  bool compensateKomiForEmptyBoard = false;
  // When false, a whole-number komi is moved by half a point.
  bool allowIntegerKomi = true;
};
