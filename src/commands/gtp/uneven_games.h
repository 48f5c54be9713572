// Playing from behind: how hard to press, and when to give up. Win-loss values and leads are White's, and the recent
// values are those of the engine's own moves, oldest first.
#pragma once

#include <span>

#include "game/board_history.h"

// The points by which Black is ahead at the start, from the handicap and the komi.
double estimateBlackHandicapAdvantage(const BoardHistory& hist);

// The playout-doubling advantage for White after `previous`. The underdog plays as if it were the stronger side, the
// more so the further behind it started and for as long as it is still losing.
double computeDynamicPlayoutDoublingAdvantage(const Board& board, const BoardHistory& hist, double capPerOppLead,
                                              std::span<const double> recentWinLossValues, double previous);

struct ResignSettings {
  double threshold = -1.0;  // the own win-loss value must have been below this
  int consecTurns = 1;      // for this many turns
  double minScoreDifference = 0.0;
};

bool shouldResign(const Board& board, const BoardHistory& hist, Player pla, std::span<const double> recentWinLossValues,
                  double lead, const ResignSettings& settings);
