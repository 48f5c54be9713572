#pragma once

#include <cstdint>
#include <string>

#include "fileio/sgf.h"
#include "game/types.h"

// Which records the mining tools take, judged by their root properties. A property that has to be read and cannot be
// parsed throws StringError.

bool isSgfFileName(const std::string& name);

// An empty name matches everybody.
bool sgfPlayerNameMatches(const std::string& requiredName, const Sgf& sgf, Player pla);

struct SgfPlayerFilter {
  static constexpr int ANY_RANK = Sgf::UNKNOWN_RANK;

  int minRank = ANY_RANK;
  std::string requiredPlayerName = {};

  bool accepts(const Sgf& sgf, Player pla) const;
};

// A player filter's verdict on both sides of one record.
struct AcceptedPlayers {
  bool black = true;
  bool white = true;

  static AcceptedPlayers of(const SgfPlayerFilter& filter, const Sgf& sgf);
  bool contains(Player pla) const { return pla == P_BLACK ? black : white; }
};

struct SgfGameFilter {
  // This and anything above it.
  static constexpr int ANY_HANDICAP = 100;
  static constexpr int DEFAULT_MAX_DEPTH = 1000000;

  int maxHandicap = ANY_HANDICAP;
  int64_t maxDepth = DEFAULT_MAX_DEPTH;
  double maxKomi = 1000.0;
  // For these two, one of the players is enough.
  int minMinRank = SgfPlayerFilter::ANY_RANK;
  SgfPlayerFilter playerFilter = {};

  bool accepts(const Sgf& sgf) const;
};
