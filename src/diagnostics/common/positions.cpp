/*
 * Builds positions from sizes, diagrams or game records, and scores a game by passing it out.
 * recordPosition only parses the text and picks the rules; the replay itself is left to
 * replayUnderRules.
 */
#include "diagnostics/common/positions.h"

#include "diagnostics/common/test_common.h"

GamePosition emptyPosition(int xSize, int ySize, const Rules& rules) {
  return GamePosition::startingAt(Board(xSize, ySize), P_BLACK, rules);
}

GamePosition diagramPosition(const BoardDiagram& diagram, Player pla, const Rules& rules, int encorePhase) {
  return GamePosition::startingAt(diagram.parse(), pla, rules, encorePhase);
}

GamePosition recordPosition(const std::string& sgfText, int turnIdx, const Rules& defaultRules) {
  const CompactSgf record = CompactSgf::parse(sgfText);
  return replayUnderRules(record, turnIdx, record.getRulesOrUseDefault(defaultRules));
}

GamePosition replayUnderRules(const CompactSgf& record, int turnIdx, const Rules& rules) {
  GamePosition position;
  record.setupBoardAndHistAssumeLegal(rules, position.board, position.pla, position.hist, turnIdx);
  return position;
}

Loc playVertex(GamePosition& position, const std::string& vertex) {
  const Loc loc = Location::ofString(vertex, position.board);
  position.play(loc);
  return loc;
}

float scoreAfterPasses(BoardHistory hist, Board board) {
  // After a Black move White passes first; with no moves yet, Black does. Both arguments are
  // copies, so the passes never reach the caller's game.
  Player passer = hist.moveHistory.empty() ? P_BLACK : opponentOf(hist.moveHistory.back().pla);
  for (; !hist.isGameFinished; passer = opponentOf(passer)) {
    hist.makeBoardMoveAssumeLegal(board, Board::PASS_LOC, passer);
  }
  // Saved first, because scoring again writes the field that the assertion reads.
  const float score = hist.finalWhiteMinusBlackScore;
  hist.endAndScoreGameNow(board);
  testAssert(hist.finalWhiteMinusBlackScore == score);
  return score;
}
