#pragma once

#include <functional>
#include <vector>

#include "game/types.h"
#include "play/game_position.h"

class NNEvaluator;
class Search;

// The root values of a game's searches so far, from White's side. Kept only when resignation or reduced visits need
// them.
struct RootValueHistory {
  std::vector<double> winLossValues;
  std::vector<double> leads;
  std::vector<double> scoreStdevs;
};

// How a driver steers a game in progress. All are called on the game's thread.
struct GameHooks {
  // Asked before every move.
  std::function<bool()> shouldStop = [] { return false; };
  // Optional, and asked now and then: an evaluator for both players to switch to, or null. Once it has returned one,
  // the game no longer uses the old one.
  std::function<NNEvaluator*()> checkForNewNNEval = {};
  // Optional: told each move after its search, before it is played.
  std::function<void(const GamePosition& position, Loc move, const RootValueHistory& rootValues, const Search& bot)>
      onEachMove = {};
};
