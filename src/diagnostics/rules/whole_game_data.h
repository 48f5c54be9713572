#pragma once

#include <array>

// What the rules checks of whole games expect.
namespace WholeGameData {

extern const std::array<const char*, 9> TINY_BOARD_PLAYOUTS;
// For encore phases 1 and 2.
extern const std::array<const char*, 2> ENCORE_HISTORIES;
extern const char* const BASIC_GAME_RECORD;
extern const char* const BASIC_GAME;

}  // namespace WholeGameData
