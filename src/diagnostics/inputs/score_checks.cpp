/*
 * Scores finished boards and prints the values that ScoreValue derives from the result. Each case
 * parses a diagram, starts a history with the case's komi, and ends the game at once. The final
 * score and winner kept in that history then feed the printing functions, which repeat the
 * calculation for several values of a draw.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <utility>

#include "core/global.h"
#include "diagnostics/inputs/input_checks.h"
#include "diagnostics/inputs/input_data.h"
#include "nn/score_value.h"

namespace {

void printValuesForDraw(std::ostream& out, const Board& board, const BoardHistory& hist, double drawValue) {
  constexpr double CENTER = 0.0;
  constexpr double SCALE = 2.0;
  const double score = hist.finalWhiteMinusBlackScore;
  const double mean = ScoreValue::drawAdjustedScore(score, drawValue, hist);
  // The variance is the mean of the squared score minus the square of the mean score.
  const double variance = ScoreValue::squaredScoreWithDrawFraction(score, drawValue) - mean * mean;
  // Rounding can leave a variance that should be zero slightly negative, and its square root would
  // be NaN.
  const double stdev = std::sqrt(std::max(0.0, variance));
  const double gridded = ScoreValue::expectedWhiteScoreValue(mean, stdev, CENTER, SCALE, board);
  // The Smooth line starts from the raw score and the draw value, the SmootND line from the raw
  // score alone. GridInv feeds the gridded value back with the same centre and scale, to turn it
  // into a score again.
  const std::pair<const char*, double> lines[] = {
      {"WL Wins", ScoreValue::winValueOfWinner(hist.winner, drawValue)},
      {"Score", mean},
      {"Score Stdev", stdev},
      {"Score Util Smooth ", ScoreValue::valueOfDrawAdjustedScore(score, CENTER, SCALE, drawValue, board, hist)},
      {"Score Util SmootND", ScoreValue::valueOfScore(score, CENTER, SCALE, board)},
      {"Score Util Gridded", gridded},
      {"Score Util GridInv", ScoreValue::approxWhiteScoreOfScoreValueSmooth(gridded, CENTER, SCALE, board)},
  };
  for (const auto& [name, value] : lines) {
    // One decimal suffices for the draw values passed here: 0.5, 0.3, 0.7 and 1.0. A value like
    // 0.25 would lose a digit.
    out << name << " wins/draw=" << Global::strprintf("%.1f", drawValue) << ": " << value << '\n';
  }
}

void printScoreAndUtilityValues(std::ostream& out, const Board& board, const BoardHistory& hist) {
  for (double drawValue : {0.5, 0.25, 0.75}) {
    for (Player pla : {P_BLACK, P_WHITE}) {
      out << PlayerIO::playerToString(pla) << " self komi wins/draw=" << drawValue << ": "
          << hist.selfKomi(pla, drawValue) << '\n';
    }
  }
  out << "Winner: " << PlayerIO::colorToChar(hist.winner) << '\n';
  out << "Final score: " << hist.finalWhiteMinusBlackScore << '\n';
  for (double drawValue : {0.5, 0.3, 0.7, 1.0}) printValuesForDraw(out, board, hist, drawValue);
}

struct ScoreCase {
  const char* label;
  float komi;
  BoardDiagram diagram;
};

}  // namespace

void runScoreAndUtilityTests() {
  const ScoreCase cases[] = {
      {"On-board even 9x9, komi 7.5", 7.5f, InputData::EVEN_9X9_BOARD},
      {"On-board even 9x9, komi 7", 7.0f, InputData::EVEN_9X9_BOARD},
      {"On-board black ahead 7 9x9, komi 7", 7.0f, InputData::BLACK_AHEAD_9X9_BOARD},
      {"On-board even 5x5, komi 7", 7.0f, InputData::EVEN_5X5_BOARD},
  };
  std::cout << "Running score and utility tests" << std::endl;
  // Never emptied: each case is shown below all those before it.
  std::ostringstream out;
  for (const ScoreCase& scoreCase : cases) {
    const Board board = scoreCase.diagram.parse();
    BoardHistory hist(board, P_BLACK, Rules{.komi = scoreCase.komi}, 0);
    // Has to come before the printing, which reads the winner and the final score from the
    // history.
    hist.endAndScoreGameNow(board);
    printScoreAndUtilityValues(out, board, hist);
    std::cout << scoreCase.label << '\n' << out.str() << "\n\n";
  }
}
