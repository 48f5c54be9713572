#pragma once

#include <cstdint>
#include <string>

// What stands on a point. A player's stones have the colour of the same value.
using Color = int8_t;
inline constexpr Color C_EMPTY = 0;
inline constexpr Color C_BLACK = 1;
inline constexpr Color C_WHITE = 2;
inline constexpr Color C_WALL = 3;

using Player = int8_t;
inline constexpr Player P_BLACK = 1;
inline constexpr Player P_WHITE = 2;

// True for black and white; false for empty points, walls and anything else.
constexpr bool isPlayer(Color color) {
  return color == P_BLACK || color == P_WHITE;
}
constexpr Player opponentOf(Player pla) {
  return static_cast<Player>(pla ^ 3);
}

// An index into a board's grid, which is padded with walls: see Location::getLoc.
using Loc = int16_t;

struct Move {
  Loc loc = 0;
  Player pla = C_EMPTY;

  bool operator==(const Move&) const = default;
};

namespace PlayerIO {

// '.', 'X', 'O', otherwise '#'.
char colorToChar(Color color);
// "Empty", "Black", "White", otherwise "Wall".
std::string playerToString(Player pla);
// "E", "B", "W", otherwise empty.
std::string colorToShortString(Color color);

// Accepts "black", "b", "white" and "w" in any case. Leaves `pla` alone on failure.
bool tryParsePlayer(const std::string& text, Player& pla);
// Throws StringError where tryParsePlayer fails.
Player parsePlayer(const std::string& text);

}  // namespace PlayerIO
