/*
 * Writes headings, grids and evaluations as text for a person to read. The two grid printers each
 * give printGrid a function that returns the text of one point, padded so that the columns line
 * up.
 */
#include "diagnostics/common/printing.h"

#include <cmath>
#include <iostream>

#include "core/global.h"
#include "nn/nn_inputs.h"
#include "nn/nn_output.h"
#include "play/play_utils.h"

namespace {

constexpr int CERTAIN_PERCENT = 99;

std::string formatOwnership(double whiteOwnership) {
  // Rounding comes before the test for certainty: 0.987 becomes 99 and prints as W, while 0.42
  // prints as +42. Every result is five characters wide.
  const int percent = static_cast<int>(std::lround(whiteOwnership * 100.0));
  if (percent >= CERTAIN_PERCENT) return "    W";
  if (percent <= -CERTAIN_PERCENT) return "    B";
  return Global::strprintf(" %+4d", percent);
}

}  // namespace

void printScoringGrid(std::ostream& out, const Board& board, const Area& area, bool groupTax) {
  LocArray<float> scoring(board.arraySize());
  NNInputs::fillScoring(board, area, groupTax, scoring);
  // A point worth 0.5 prints as 50.
  printGrid(out, board, [&](Loc loc) { return Global::strprintf("%4.0f ", scoring[loc] * 100.0f); });
}

void printBanner(std::string_view title) {
  const std::string rule(67, '=');
  std::cout << rule << "\n" << title << "\n" << rule << std::endl;
}

void printRuledTitle(std::string_view title, int ruleLength) {
  std::cout << title << " " << std::string(ruleLength, '=') << std::endl;
}

void printOwnershipPercents(const Board& board, const std::vector<double>& ownership) {
  printGrid(std::cout, board, [&](Loc loc) { return formatOwnership(PlayUtils::ownershipAt(ownership, board, loc)); });
  std::cout << std::endl;
}

void printEvaluation(const Board& board, const NNOutput& output) {
  std::cout << board << "\n\n";
  output.debugPrint(std::cout, board);
}
