/*
 * Checks the board's area computations by turning their results into text and comparing it with
 * text made from the data tables. For the pass-alive and independent-life cases, the actual and
 * the expected text go through the same heading functions in the same order of option
 * combinations, so they differ only where a computed area or region count does. The
 * self-connection and group-tax checks compare with ready-made text instead. All checks print to
 * one stream and compare it with their own text alone, so it has to be empty whenever a check
 * starts printing.
 */
#include <algorithm>
#include <iostream>

#include "core/global.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/board/group_tax_data.h"
#include "diagnostics/board/independent_life_data.h"
#include "diagnostics/board/pass_alive_data.h"
#include "diagnostics/board/self_connection_data.h"
#include "diagnostics/common/printing.h"
#include "diagnostics/common/test_common.h"

namespace {

// The ignored count gives both overloads the same shape, so that printExpectedAreas can call
// either with three arguments; the default lets printAreaForAllFlagCombos leave it out.
void printHeading(std::ostream& out, const AreaOptions& options, int /*regionCount*/ = 0) {
  out << "Safe big territories " << options.safeBigTerritories << " Unsafe big territories "
      << options.unsafeBigTerritories << " Non pass alive stones " << options.nonPassAliveStones << " Suicide "
      << options.multiStoneSuicideLegal << "\n";
}

// The region count is part of the heading, so a wrong count makes the texts differ even when the
// grid is right.
void printHeading(std::ostream& out, const IndependentLifeOptions& options, int regionCount) {
  out << "Keep Territories " << options.keepTerritories << " Keep Stones " << options.keepStones << " Suicide "
      << options.multiStoneSuicideLegal << "\nwhiteMinusBlackIndependentLifeRegionCount " << regionCount << "\n";
}

// Computing the area must have left the board whole.
void printAreaOf(std::ostream& out, const Area& area, const Board& board) {
  printGrid(out, board, [&](Loc loc) { return PlayerIO::colorToChar(area[loc]); });
  out << "\n";
  board.checkConsistency();
}

// Prints one block for each combination, in table order. printExpectedAreas must produce the same
// sequence, so a change to the order or the spacing here has to be made there too.
void printAreaForAllFlagCombos(std::ostream& out, const Board& board, Area& area) {
  for (const AreaOptions& options : PassAliveData::COMBINATIONS) {
    board.calculateArea(area, options);
    printHeading(out, options);
    printAreaOf(out, area, board);
  }
}

void printIndependentLifeForAllFlagCombos(std::ostream& out, const Board& board, Area& area) {
  for (const IndependentLifeOptions& options : IndependentLifeData::COMBINATIONS) {
    // The area is computed while the arguments are evaluated, before the heading is printed. One
    // call thus yields the count for the heading and fills `area` for the grid that follows.
    printHeading(out, options, board.calculateIndependentLifeArea(area, options));
    printAreaOf(out, area, board);
  }
}

// Builds the text that the loops over all combinations should print for one position. The
// combinations form the outer loop because the actual output follows their order, not that of the
// expected entries. An entry that lists {1, 2} is printed twice, once under the heading of each.
template <typename Options>
void printExpectedAreas(std::ostream& out, const AreaPosition& position,
                        const AreaCombinations<Options>& combinations) {
  for (int number = 1; const Options& options : combinations) {
    for (const ExpectedArea& area : position.expected) {
      // A number that no entry lists adds nothing here, while the actual output still has its
      // block, so a gap in the data shows as a difference. The same happens if two entries list
      // the same number.
      if (std::ranges::count(area.combinations, number) == 0) continue;
      printHeading(out, options, area.regionCount);
      // Trimming removes the line breaks that the raw string has around the grid. The two added
      // here end the last row and leave the blank line that printAreaOf puts after each grid.
      out << Global::trim(area.grid) << "\n\n";
    }
    // The `continue` above belongs to the inner loop, so the number advances with every
    // combination and stays in step with the table, which is counted from 1.
    number++;
  }
}

// Joins all positions of a case into one text. The separator is empty for the first position and a
// dashed line from the second on, so three positions get two lines between them; both streams
// receive it at the same places.
void checkPassAlive(std::ostringstream& out, const AreaCase& check, Area& area) {
  std::ostringstream expected;
  for (const char* separator = ""; const AreaPosition& position : check.positions) {
    printAreaForAllFlagCombos(out << separator, position.diagram.parse(), area);
    printExpectedAreas(expected << separator, position, PassAliveData::COMBINATIONS);
    separator = "-----\n";
  }
  TestCommon::expect(check.label, out, expected.view());
}

// Works like checkPassAlive, but the positions follow each other without a separator in both
// texts.
void checkIndependentLife(std::ostringstream& out, const AreaCase& check, Area& area) {
  std::ostringstream expected;
  for (const AreaPosition& position : check.positions) {
    printIndependentLifeForAllFlagCombos(out, position.diagram.parse(), area);
    printExpectedAreas(expected, position, IndependentLifeData::COMBINATIONS);
  }
  TestCommon::expect(check.label, out, expected.view());
}

// Asks the question for every point and both colours against a single area, computed with only
// safeBigTerritories set.
void checkSelfConnections(std::ostringstream& out) {
  const Board board = SelfConnectionData::BOARD.parse();
  Area result;
  board.calculateArea(result, {.safeBigTerritories = true});
  for (Loc loc : board.points()) {
    // Occupied points must answer false for either colour. They are asserted here because the
    // grids below show them as '-' without asking.
    if (board.colors[loc] == C_EMPTY) continue;
    testAssert(board.isNonPassAliveSelfConnection(loc,P_BLACK,result) == false);
    testAssert(board.isNonPassAliveSelfConnection(loc,P_WHITE,result) == false);
  }
  for (Player pla : {P_BLACK, P_WHITE}) {
    out << "\nNonPassAliveSelfConn " << (pla == P_BLACK ? "black" : "white") << "\n";
    printGrid(out, board, [&](Loc loc) {
      if (board.colors[loc] != C_EMPTY) return '-';
      return board.isNonPassAliveSelfConnection(loc, pla, result) ? '1' : '0';
    });
  }
  TestCommon::expect("isNonPassAliveSelfConnection", out, SelfConnectionData::CONNECTIONS);
}

// Computes the area once and scores it twice, so the two grids can differ only through the group
// tax.
void printScoring(std::ostream& out, const BoardDiagram& diagram, AreaOptions options) {
  const Board board = diagram.parse();
  Area area;
  board.calculateArea(area, options);
  for (bool groupTax : {false, true}) {
    out << (groupTax ? "\nGroup tax\n" : "\nNo group tax\n");
    printScoringGrid(out, board, area, groupTax);
  }
}

void checkGroupTax(std::ostringstream& out) {
  printScoring(out, GroupTaxData::BOARD,
               {.nonPassAliveStones = true, .safeBigTerritories = true, .unsafeBigTerritories = true});
  TestCommon::expect("groupTaxScoring", out, GroupTaxData::SCORING);

  // The second board is scored twice with the same options except unsafeBigTerritories, which is
  // off here and turned on below. Differences between the two expected texts therefore come from
  // that option alone.
  AreaOptions options{.nonPassAliveStones = true, .safeBigTerritories = true, .multiStoneSuicideLegal = true};
  printScoring(out, GroupTaxData::BOARD_2, options);
  TestCommon::expect("groupTaxScoring2", out, GroupTaxData::SCORING_2);

  options.unsafeBigTerritories = true;
  printScoring(out, GroupTaxData::BOARD_2, options);
  TestCommon::expect("groupTaxScoring2 but with unsafe territories on", out, GroupTaxData::SCORING_2_UNSAFE);
}

}  // namespace

void runBoardAreaTests() {
  std::cout << "Running board area tests" << std::endl;
  std::ostringstream out;
  Area area;  // Shared by boards of all sizes, so that anything left over from an earlier result shows.
  // `area` goes through the pass-alive cases first and then, with their last result still in it,
  // into the independent-life ones. The two checks in between compute areas of their own.
  for (const AreaCase& check : PassAliveData::CASES) checkPassAlive(out, check, area);
  checkSelfConnections(out);
  checkGroupTax(out);
  for (const AreaCase& check : IndependentLifeData::CASES) checkIndependentLife(out, check, area);
}
