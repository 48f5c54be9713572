#pragma once

#include <cstdint>
#include <span>

#include "game/board.h"
#include "game/types.h"
#include "play/game_init_properties.h"
#include "play/game_position.h"
#include "play/play_settings.h"

class Logger;
class Rand;
class Search;
struct SearchParams;

// How hard one move is searched, and how much it counts as training data.
struct SearchLimitsThisMove {
  // False when the move is searched with the bot's own parameters.
  bool alterLimits = false;
  int64_t maxVisits = 0;
  int64_t maxPlayouts = 0;
  bool clearBotBeforeSearch = false;
  bool removeRootNoise = false;
  float targetWeight = 1.0f;
  double playoutDoublingAdvantage = 0.0;
  Player playoutDoublingAdvantagePla = C_EMPTY;
  Loc hintLoc = Board::NULL_LOC;
};

// What the limits of a move depend on, besides chance.
struct MoveSituation {
  const SearchParams& params;
  const GamePosition& position;
  const PlaySettings& settings;
  const GameInitProperties& gameProps;
  // At the root of each earlier move, from White's side.
  std::span<const double> winLossValues = {};
  bool clearBotBeforeSearch = false;
};

namespace Play {

// A hinted move is searched harder. Otherwise the search may be a cheap one, or shorter because the game looks decided.
// A playout-doubling advantage then scales the result. Throws StringError when the settings do not suit the bot's own
// limits.
SearchLimitsThisMove computeSearchLimits(const MoveSituation& situation, Rand& rand);

// Searches the bot's root and chooses a move, in self-play without the lower confidence bound. The bot keeps the tree
// and gets its own parameters back.
Loc searchWithLimits(Search& bot, const SearchLimitsThisMove& limits, const PlaySettings& settings, Logger& logger);

}  // namespace Play
