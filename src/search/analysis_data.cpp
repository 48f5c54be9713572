/*
 * Orders the candidate moves of a search, prints their variations and converts their confidence
 * bound to a win rate. All printing goes through one helper that limits the count to the items
 * there are. The phase-bound writers first replay the variation on copies of the board and history
 * to learn how far to print.
 */
#include "search/analysis_data.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

#include "game/location.h"

namespace {

// A count beyond the end is allowed, and the callers that add 1 to a length rely on it.
template <typename Item, typename ToText>
void writeFirst(std::ostream& out, const std::vector<Item>& items, size_t count, ToText toText) {
  for (size_t i = 0; i < std::min(count, items.size()); i++) out << (i > 0 ? " " : "") << toText(items[i]);
}

void writeMoves(std::ostream& out, const std::vector<Loc>& moves, size_t count, const Board& board) {
  writeFirst(out, moves, count, [&board](Loc move) { return Location::toString(move, board); });
}

}  // namespace

// The comparison is reversed so that an ascending sort puts the largest values first.
bool AnalysisData::operator<(const AnalysisData& other) const {
  return std::tie(playSelectionValue, numVisits, policyPrior) >
         std::tie(other.playSelectionValue, other.numVisits, other.policyPrior);
}

bool AnalysisData::pvContainsPass() const {
  return std::ranges::find(pv, Board::PASS_LOC) != pv.end();
}

void AnalysisData::writePV(std::ostream& out, const Board& board) const {
  writeMoves(out, pv, pv.size(), board);
}

void AnalysisData::writePVVisits(std::ostream& out) const {
  writeFirst(out, pvVisits, pvVisits.size(), std::identity());
}

// If the third of five moves changes the phase, the length is 2 and the writers print three items.
// If none does, the length is 5 and the writers' extra item is cut off by writeFirst.
int AnalysisData::getPVLenUpToPhaseEnd(const Board& board, const BoardHistory& history, Player pla) const {
  Board laterBoard = board;
  BoardHistory laterHistory = history;
  int length = 0;
  for (const Loc loc : pv) {
    laterHistory.makeBoardMoveAssumeLegal(laterBoard, loc, pla);
    if (laterHistory.encorePhase != history.encorePhase) break;
    pla = opponentOf(pla);
    length++;
  }
  return length;
}

void AnalysisData::writePVUpToPhaseEnd(std::ostream& out, const Board& board, const BoardHistory& history,
                                       Player pla) const {
  writeMoves(out, pv, getPVLenUpToPhaseEnd(board, history, pla) + 1, board);
}

void AnalysisData::writePVVisitsUpToPhaseEnd(std::ostream& out, const Board& board, const BoardHistory& history,
                                             Player pla) const {
  writeFirst(out, pvVisits, getPVLenUpToPhaseEnd(board, history, pla) + 1, std::identity());
}

double AnalysisData::getWinrateWithLcbMargin(const SearchParams& params, Player pla) const {
  const double winrate = (winLossValue + 1.0) * 0.5;
  const double margin = params.winLossUtilityFactor / (params.maxUtility() + 1e-20) * 0.5 * radius;
  // The radius around a few visits can reach past a sure loss or win.
  return std::clamp(pla == P_WHITE ? winrate - margin : winrate + margin, 0.0, 1.0);
}
