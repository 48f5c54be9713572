#pragma once

#include <span>
#include <vector>

#include "fileio/finished_game_data.h"
#include "play/game_position.h"
#include "play/play_settings.h"
#include "search/reported_search_values.h"

class Search;
struct SearchNode;

// How far one turn's search moved from the network's own opinion.
struct TurnSurprise {
  double policySurprise = 0.0;
  ReportedSearchValues rawValues;
};

// The numbers that training reads off searches and finished games. All values are from White's side.
namespace Play {

// The play-selection values of the node's children as counts of at most 30000. Empty when it has none.
std::vector<PolicyTargetMove> extractPolicyTarget(const Search& bot, const SearchNode& node);
// Without a lead. All zero while the node has no values.
ValueTargets extractValueTargets(const Search& bot, const SearchNode& node);
RawNNStats getRawNNWinLossScoreAndPolicyEntropy(const Search& bot, const GamePosition& position);

// Scores the last position, whether or not the game ended there. Appends the result to the record's value targets and
// fills its four final arrays.
void recordFinalTargets(GamePosition end, FinishedGameData& record);

// Moves the configured shares of the turns' total weight to the turns that surprised the network. The record must have
// its final targets.
void reweightBySurprise(FinishedGameData& record, std::span<const TurnSurprise> turns, const PlaySettings& settings);

}  // namespace Play
