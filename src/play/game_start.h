#pragma once

#include "play/extra_black_and_komi.h"
#include "play/game_init_properties.h"
#include "play/game_position.h"

// What the game loop is handed. It still has to place the extra black stones, settle the komi and play any opening
// moves.
struct GameStart {
  GamePosition position;
  ExtraBlackAndKomi extraBlackAndKomi = {};
  GameInitProperties gameProps = {};
};
