/*
 * Writes the state of a demonstration game as one line of fields separated by spaces. The fields
 * keep a fixed order, and the lists of candidates and of move values each start with their length
 * so that a reader knows where they end. The line is put together in memory first and goes to the
 * stream in one piece.
 */
#include "commands/tools/demo_status.h"

#include <sstream>

#include "core/errors.h"
#include "nn/nn_evaluator.h"
#include "search/search.h"

namespace {

constexpr int PV_DEPTH = 9;
constexpr double OWNERSHIP_MIN_WEIGHT = 3.0;

// Each field is followed by a space, the last one included.
void writeFields(std::ostream& line, const auto&... fields) {
  ((line << fields << ' '), ...);
}

void writeResult(std::ostream& line, const BoardHistory& hist) {
  if (hist.isGameFinished) {
    writeFields(line, PlayerIO::playerToString(hist.winner), hist.isResignation, hist.finalWhiteMinusBlackScore);
  } else {
    // An unfinished game fills the same three places as a finished one, so the fields after them
    // do not shift.
    writeFields(line, "-", "false", "0");
  }
}

std::string boardWord(const Board& board) {
  std::string word;
  // The letters follow one another without spaces, which makes the whole board a single field.
  for (Loc loc : board.points()) word += board.colors[loc] == C_BLACK ? 'x' : board.colors[loc] == C_WHITE ? 'o' : '.';
  return word;
}

void writeCandidates(std::ostream& line, const Search& search, const BoardHistory& hist) {
  std::vector<AnalysisData> candidates;
  // After the end of the game the list stays empty, and the count is written as 0.
  if (!hist.isGameFinished) candidates = search.getAnalysisData(0, /*includeWeightFactors=*/false, PV_DEPTH);
  writeFields(line, candidates.size());
  for (const AnalysisData& data : candidates) {
    writeFields(line, search.getPos(data.move), data.numVisits, data.winLossValue, data.scoreMean, data.scoreStdev,
                data.policyPrior);
  }
}

void writeMoveValues(std::ostream& line, std::span<const ReportedSearchValues> moveValues) {
  writeFields(line, moveValues.size());
  for (const ReportedSearchValues& values : moveValues) writeFields(line, values.winLossValue);
  // The count is repeated because the scores form a list of their own. Two moves give 2, two
  // win-loss values, 2 again and then two pairs of score and deviation.
  writeFields(line, moveValues.size());
  for (const ReportedSearchValues& values : moveValues) {
    writeFields(line, values.expectedScore, values.expectedScoreStdev);
  }
}

}  // namespace

void printDemoStatus(std::ostream& out, const Search& search, const BoardHistory& hist,
                     std::span<const ReportedSearchValues> moveValues) {
  const Board& board = search.getRootBoard();
  const Loc lastMove = hist.moveHistory.empty() ? Board::NULL_LOC : hist.moveHistory.back().loc;

  std::ostringstream line;
  writeFields(line, board.x_size, board.y_size, search.getNNEvaluator().getNNXLen(),
              search.getNNEvaluator().getNNYLen(), hist.rules.komi);
  writeResult(line, hist);
  writeFields(line, search.getPos(lastMove), hist.moveHistory.size(), board.numBlackCaptures, board.numWhiteCaptures,
              boardWord(board));
  writeCandidates(line, search, hist);
  for (double ownership : search.getAverageTreeOwnership(OWNERSHIP_MIN_WEIGHT)) writeFields(line, ownership);
  writeMoveValues(line, moveValues);

  out << line.str() << std::endl;
  // The test follows the flush, so it also catches an error that appears only when the buffered
  // text is written out.
  if (!out) throw IOError("Could not write the status line");
}
