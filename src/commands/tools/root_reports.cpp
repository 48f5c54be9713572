/*
 * Prints a position's network output and its present score as text. The three policy reports share
 * one grid printer and differ in their formats and in the function that turns a policy index into
 * a number; the other two print a list of values and a map of the area.
 */
#include "commands/tools/root_reports.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/global.h"
#include "fileio/write_sgf.h"
#include "game/board_history.h"
#include "nn/nn_output.h"
#include "search/search.h"

namespace RootReports {
namespace {

// The heading in printDirichletShape spells this number out, so the two must change together.
constexpr double DIRICHLET_CONCENTRATION = 10.83;

struct MoveGridStyle {
  const char* heading;
  const char* pointFormat;
  const char* passFormat;
  const char* placeholder;
};

// `valueAt` takes an index of policy.values().
template <typename ValueAt>
void printMoveGrid(std::ostream& out, const NNPolicy& policy, const MoveGridStyle& style, ValueAt valueAt) {
  const BoardOnGrid& shape = policy.shape();
  out << style.heading << "\n";
  for (int y = 0; y < shape.ySize; y++) {
    for (int x = 0; x < shape.xSize; x++) {
      // A negative policy marks an illegal move. No value is computed for such a point, which
      // keeps the logarithm away from negative numbers.
      const bool isIllegal = policy.atXY(x, y) < 0;
      out << (isIllegal ? style.placeholder : Global::strprintf(style.pointFormat, valueAt(shape.indexOfXY(x, y))));
      out << " ";
    }
    out << "\n";
  }
  out << "Pass " << Global::strprintf(style.passFormat, valueAt(policy.indexOfMove(Board::PASS_LOC))) << std::endl;
}

}  // namespace

void printNNValues(std::ostream& out, const NNOutput& output) {
  const double mean = output.whiteScoreMean;
  out << "White win: " << output.whiteWinProb << "\n";
  out << "White loss: " << output.whiteLossProb << "\n";
  out << "White noresult: " << output.whiteNoResultProb << "\n";
  out << "White score mean " << mean << "\n";
  // The variance is the mean square less the squared mean: a mean of 3 and a mean square of 25
  // give a deviation of 4. The floor of 0 keeps rounding from putting a negative number under the
  // root.
  out << "White score stdev " << std::sqrt(std::max(0.0, output.whiteScoreMeanSq - mean * mean)) << std::endl;
}

void printPolicy(std::ostream& out, const NNOutput& output) {
  // A probability of 0.1234 prints as 12.34.
  printMoveGrid(out, output.policyProbs, {"Root policy: ", "%5.2f", "%5.2f", "  -  "},
                [&](int index) { return 100.0 * output.policyProbs.values()[index]; });
}

void printLogPolicy(std::ostream& out, const NNOutput& output) {
  // This is the natural logarithm: 0.5 prints as -0.69, and 0 as negative infinity.
  printMoveGrid(out, output.policyProbs, {"Root policy: ", "%+5.2f", "%+5.2f", "  _  "},
                [&](int index) { return std::log(output.policyProbs.values()[index]); });
}

void printDirichletShape(std::ostream& out, const NNOutput& output) {
  const std::vector<double> alphas = Search::computeDirichletAlphaDistribution(output.policyProbs.values());
  printMoveGrid(out, output.policyProbs,
                {"Dirichlet alphas with 10.83 total concentration: ", "%5.4f", "%5.2f", "  -  "},
                [&](int index) { return DIRICHLET_CONCENTRATION * alphas[index]; });
}

void printScoreNow(std::ostream& out, const Board& board, BoardHistory hist) {
  Area area;
  // Ends the game in the by-value copy, so the caller's history is not changed. The area and the
  // result printed below come from this call.
  hist.endAndScoreGameNow(board, area);
  for (int y = 0; y < board.y_size; y++) {
    for (int x = 0; x < board.x_size; x++) out << PlayerIO::colorToChar(area[Location::getLoc(x, y, board.x_size)]);
    out << "\n";
  }
  out << "\nKomi: " << hist.rules.komi << "\nWBonus: " << hist.whiteBonusScore << "\nFinal: ";
  WriteSgf::printGameResult(out, hist);
  out << "\n";
}

}  // namespace RootReports
