/*
 * Flattens a parsed SGF into setup stones and moves, then rebuilds positions from them. The
 * constructor extracts the data once; the setup methods only read it and write the position into
 * the caller's board, player and history. setupInitialBoardAndHist has to run before
 * playMovesTolerant, which continues from whatever it is given, whereas
 * setupBoardAndHistAssumeLegal runs it itself. Both take their moves through movesBefore, so they
 * refuse the same turn numbers.
 */
#include "fileio/compact_sgf.h"

#include <algorithm>
#include <exception>
#include <span>

#include "core/errors.h"
#include "game/location.h"

namespace {

Rules withKomi(Rules rules, float komi) {
  rules.komi = komi;
  return rules;
}

Player firstPlayer(const CompactSgf& sgf) {
  const Player specified = sgf.rootNode.getPLSpecifiedColor();
  if (specified != C_EMPTY) return specified;
  if (!sgf.moves.empty()) return sgf.moves.front().pla;
  // The total includes placements that clear a point, so black stones with a single cleared point
  // already count as a mixed setup.
  return CompactSgf::firstPlayerOfSetup(std::ranges::count(sgf.placements, P_BLACK, &Move::pla),
                                        std::ssize(sgf.placements));
}

// turnIdx is a number of moves: with 3 moves, 0 to 3 are valid and 3 gives them all. The range is
// checked while the value is still signed, since -1 would become a huge size in the cast.
std::span<const Move> movesBefore(int64_t turnIdx, std::span<const Move> moves) {
  if (turnIdx < 0 || turnIdx > std::ssize(moves)) {
    throw StringError("Attempting to set up position from SGF for invalid turn idx " + std::to_string(turnIdx) +
                      ", valid values are 0 to " + std::to_string(moves.size()));
  }
  return moves.first(static_cast<size_t>(turnIdx));
}

}  // namespace

CompactSgf::CompactSgf(const Sgf& sgf)
    : fileName(sgf.fileName), rootNode(sgf.rootNode()), depth(sgf.depth()), hash(sgf.hash) {
  // The size is needed first, because placements and moves are both read against it.
  const XYSize size = sgf.getXYSize();
  xSize = size.x;
  ySize = size.y;
  komi = sgf.getKomi();
  rootNode.accumPlacements(placements, xSize, ySize);
  sgf.getMoves(moves, xSize, ySize, &koMarkedMoves);
  sgfWinner = rootNode.getSgfWinner();
}

CompactSgf CompactSgf::parse(const std::string& text) {
  return CompactSgf(Sgf::parse(text));
}

CompactSgf CompactSgf::loadFile(const std::string& fileName) {
  return CompactSgf(Sgf::loadFile(fileName));
}

Rules CompactSgf::getRulesOrFail() const {
  return withKomi(rootNode.getRulesFromRUTagOrFail(), komi);
}

Rules CompactSgf::getRulesOrUseDefault(const Rules& defaultRules) const {
  return rootNode.hasProperty("RU") ? getRulesOrFail() : withKomi(defaultRules, komi);
}

Rules CompactSgf::getRulesOrWarn(const Rules& defaultRules, const std::function<void(const std::string&)>& warn) const {
  // The komi is already applied here, so the rules named in a warning are exactly the rules
  // returned.
  const Rules fallback = withKomi(defaultRules, komi);
  if (!rootNode.hasProperty("RU")) {
    warn("Sgf has no rules, using default rules: " + fallback.toString());
    return fallback;
  }
  try {
    return getRulesOrFail();
  } catch (const std::exception& error) {
    warn("WARNING: using default rules " + fallback.toString() + " because could not parse sgf rules: " + error.what());
    return fallback;
  }
}

bool CompactSgf::isKoMarked(int64_t turnIdx) const {
  // The binary search relies on koMarkedMoves being in ascending order; an index added out of
  // order could be missed.
  return std::ranges::binary_search(koMarkedMoves, turnIdx);
}

Player CompactSgf::firstPlayerOfSetup(int64_t numBlack, int64_t numPlacements) {
  // With 3 black stones among 5 placements White starts; 3 of 3, or 0 of 5, gives Black.
  return numBlack > 0 && numBlack < numPlacements ? P_WHITE : P_BLACK;
}

void CompactSgf::setupInitialBoardAndHist(const Rules& rules, Board& board, Player& nextPla, BoardHistory& hist) const {
  nextPla = firstPlayer(*this);
  board.init(xSize, ySize);
  for (const Move& placement : placements) board.setStone(placement.loc, placement.pla);
  hist.clear(board, nextPla, rules, 0);
}

void CompactSgf::setupBoardAndHistAssumeLegal(const Rules& rules, Board& board, Player& nextPla, BoardHistory& hist,
                                              int64_t turnIdx) const {
  setupInitialBoardAndHist(rules, board, nextPla, hist);
  for (const Move& move : movesBefore(turnIdx, moves)) {
    hist.makeBoardMoveAssumeLegal(board, move.loc, move.pla);
    // Taken from the move's own colour instead of by alternating, so after two Black moves in a
    // row it is still White's turn.
    nextPla = opponentOf(move.pla);
  }
}

void CompactSgf::playMovesTolerant(Board& board, Player& nextPla, BoardHistory& hist, int64_t turnIdx,
                                   bool preventEncore) const {
  // The span begins at move 0, so `turn` is also the index to look up among the KO marks. When a
  // move is refused, the moves before it have already been played on the caller's board.
  for (int64_t turn = 0; const Move& move : movesBefore(turnIdx, moves)) {
    if (!hist.makeBoardMoveTolerant(board, move.loc, move.pla, preventEncore, isKoMarked(turn))) {
      throw StringError("Illegal move in " + fileName + " turn " + std::to_string(turn) + " move " +
                        Location::toString(move.loc, board) + Sgf::whyMoveIsRefused(board, move.loc));
    }
    nextPla = opponentOf(move.pla);
    turn++;
  }
}
