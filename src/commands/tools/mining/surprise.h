#pragma once

#include <span>
#include <vector>

#include "game/types.h"

class Rand;

// The arithmetic by which the miner judges a move. Values are from White's side.

// How unexpected a move of this policy probability is; 0 if it is not worth a search. A move that its record marks as a
// hint is always worth one, if it is legal.
double computeSurpriseWeight(double policyProb, Rand& rand, bool markedAsHint);

struct SearchVerdict {
  Loc bestMove = 0;
  double utility = 0.0;
};

// Three searches of one position, of growing strength.
struct SearchVerdicts {
  SearchVerdict quick;
  SearchVerdict medium;
  SearchVerdict full;

  // How hard it is to find a move that is known to be good: the more searches miss it, and the more they differ in
  // their utilities, the harder.
  double computeDifficulty(Loc move, double surpriseWeight) const;
};

// Whether `value` is better for the player than `reference` by more than the margin.
constexpr bool isBetterFor(Player pla, double value, double reference, double margin) {
  return pla == P_WHITE ? value > reference + margin : value < reference - margin;
}

struct TurnValues {
  double winLoss = 0.0;
  double lead = 0.0;
};

// How the game stood by the turns up to this one, and how it went from this one on.
struct Outlook {
  double before = 0.0;
  double after = 0.0;
};

// One for each turn.
std::vector<Outlook> smoothOutlooks(std::span<const TurnValues> turns);
