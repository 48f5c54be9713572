#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules.h"
#include "game/types.h"

// A move as an SGF text gives it, before the board size is known.
struct SgfMove {
  // Both coordinates of an empty value. "tt" is kept as (19, 19), since only small boards read it as a pass.
  static constexpr uint8_t PASS_COORD = 128;

  uint8_t x;
  uint8_t y;
  Player pla;
};

// One node of an SGF record. Bad property values throw IOError when they are read.
struct SgfNode {
  // The values of each property in text order; identifiers are case-sensitive.
  std::map<std::string, std::vector<std::string>, std::less<>> props;
  // The node's first B or W value. Any further ones are in `props`.
  std::optional<SgfMove> move;

  bool hasProperty(std::string_view name) const;
  // Empty when the property is absent.
  const std::vector<std::string>& getValues(std::string_view name) const;
  // Throws unless the property has exactly one value.
  const std::string& getSingleProperty(std::string_view name) const;
  // The same, except that an absent property reads as the empty text.
  const std::string& getSinglePropertyOrEmpty(std::string_view name) const;

  // Whether the node has AB, AW or AE.
  bool hasPlacements() const;
  // Appends the setup stones: AB, then AW, then AE (as C_EMPTY). Throws when `out` grows beyond a million.
  void accumPlacements(std::vector<Move>& out, int xSize, int ySize) const;
  // Appends the node's moves, Black's before White's.
  void accumMoves(std::vector<Move>& out, int xSize, int ySize) const;

  // The player named by PL, or C_EMPTY.
  Player getPLSpecifiedColor() const;
  // The winner named by RE, or C_EMPTY.
  Player getSgfWinner() const;
  // The rules named by RU. Throws StringError when RU is absent or unreadable.
  Rules getRulesFromRUTagOrFail() const;
};
