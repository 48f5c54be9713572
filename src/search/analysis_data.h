#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "game/board.h"
#include "game/board_history.h"
#include "game/types.h"
#include "search/search_params.h"

struct SearchNode;

// What a search knows about one candidate move, from white's side. A move without weight shows the utility assumed for
// untried moves and its parent's scores.
struct AnalysisData {
  // The better move comes first: by play-selection value, then by visits, then by prior.
  bool operator<(const AnalysisData& other) const;

  bool pvContainsPass() const;
  // The writers separate their items by single spaces.
  void writePV(std::ostream& out, const Board& board) const;
  void writePVVisits(std::ostream& out) const;

  // These play the variation from the given position, `pla` moving first, until a move changes the encore phase. The
  // writers include that move; the length does not count it.
  int getPVLenUpToPhaseEnd(const Board& board, const BoardHistory& history, Player pla) const;
  void writePVUpToPhaseEnd(std::ostream& out, const Board& board, const BoardHistory& history, Player pla) const;
  void writePVVisitsUpToPhaseEnd(std::ostream& out, const Board& board, const BoardHistory& history, Player pla) const;

  // White's win rate after the move, shifted to the confidence bound that is pessimistic for `pla`, under the
  // parameters of the search that made this, within 0 and 1.
  double getWinrateWithLcbMargin(const SearchParams& params, Player pla) const;

  Loc move = Board::NULL_LOC;
  int64_t numVisits = 0;
  double playSelectionValue = 0.0;
  double lcb = 0.0;     // the confidence bound of the utility that is pessimistic for the mover
  double radius = 0.0;  // the distance of that bound from the mean
  double utility = 0.0;
  double resultUtility = 0.0;
  double scoreUtility = 0.0;
  double winLossValue = 0.0;
  double policyPrior = 0.0;
  double scoreMean = 0.0;
  double scoreStdev = 0.0;
  double lead = 0.0;
  double ess = 0.0;                  // effective sample size
  double weightFactor = 0.0;         // the move's weight in its parent's values; only on request
  int order = 0;                     // rank among the candidates, from 0
  std::vector<Loc> pv{};             // begins with `move`
  std::vector<int64_t> pvVisits{};   // one for each move of `pv`
  const SearchNode* node = nullptr;  // null for a move not yet tried; valid until the search's tree is changed
};
