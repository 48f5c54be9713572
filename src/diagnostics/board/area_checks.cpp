#include <algorithm>
#include <iostream>

#include "core/global.h"
#include "core/test_common.h"
#include "diagnostics/board/area_data.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/board/independent_life_data.h"
#include "diagnostics/board/point_map_data.h"
#include "nn/nn_inputs.h"

namespace {

constexpr int NUM_COMBINATIONS = 8;

// One of the two area computations under its combinations of options. Suicide is legal in the even ones.
struct AreaKind {
  // Returns the region count, if there is one.
  int (*calculate)(const Board& board, int combination, Area& area);
  void (*printHeading)(std::ostream& out, int combination, int regionCount);
  const char* betweenPositions;
};

AreaOptions passAliveOptions(int combination) {
  return {.nonPassAliveStones = combination >= 7,
          .safeBigTerritories = combination >= 3,
          .unsafeBigTerritories = combination >= 5,
          .multiStoneSuicideLegal = combination % 2 == 0};
}

constexpr AreaKind PASS_ALIVE = {
    .calculate =
        [](const Board& board, int combination, Area& area) {
          board.calculateArea(area, passAliveOptions(combination));
          return 0;
        },
    .printHeading =
        [](std::ostream& out, int combination, int) {
          const AreaOptions options = passAliveOptions(combination);
          out << "Safe big territories " << options.safeBigTerritories << " Unsafe big territories "
              << options.unsafeBigTerritories << " Non pass alive stones " << options.nonPassAliveStones << " Suicide "
              << options.multiStoneSuicideLegal << "\n";
        },
    .betweenPositions = "-----\n",
};

IndependentLifeOptions independentLifeOptions(int combination) {
  return {.keepTerritories = combination == 3 || combination == 4 || combination >= 7,
          .keepStones = combination >= 5,
          .multiStoneSuicideLegal = combination % 2 == 0};
}

constexpr AreaKind INDEPENDENT_LIFE = {
    .calculate =
        [](const Board& board, int combination, Area& area) {
          return board.calculateIndependentLifeArea(area, independentLifeOptions(combination));
        },
    .printHeading =
        [](std::ostream& out, int combination, int regionCount) {
          const IndependentLifeOptions options = independentLifeOptions(combination);
          out << "Keep Territories " << options.keepTerritories << " Keep Stones " << options.keepStones << " Suicide "
              << options.multiStoneSuicideLegal << "\nwhiteMinusBlackIndependentLifeRegionCount " << regionCount
              << "\n";
        },
    .betweenPositions = "",
};

void printAreaForAllFlagCombos(std::ostream& out, const AreaKind& kind, const Board& board) {
  Area area;
  for (int combination = 1; combination <= NUM_COMBINATIONS; combination++) {
    const Board copy = board;
    kind.printHeading(out, combination, kind.calculate(copy, combination, area));
    printGrid(out, board, [&](Loc loc) { return PlayerIO::colorToChar(area[loc]); });
    out << "\n";
    testAssert(boardsSeemEqual(copy,board));
    copy.checkConsistency();
  }
}

void printExpectedAreas(std::ostream& out, const AreaKind& kind, const std::vector<ExpectedArea>& areas) {
  for (int combination = 1; combination <= NUM_COMBINATIONS; combination++) {
    for (const ExpectedArea& area : areas) {
      if (std::ranges::count(area.combinations, combination) == 0) continue;
      kind.printHeading(out, combination, area.regionCount);
      out << Global::trim(area.grid) << "\n\n";
    }
  }
}

void checkAreas(std::ostringstream& out, const AreaKind& kind, const AreaCase& check) {
  std::ostringstream expected;
  const char* separator = "";
  for (const AreaPosition& position : check.positions) {
    printAreaForAllFlagCombos(out << separator, kind, position.diagram.parse());
    printExpectedAreas(expected << separator, kind, position.expected);
    separator = kind.betweenPositions;
  }
  TestCommon::expect(check.label, out, expected.str());
}

void checkSelfConnections(std::ostringstream& out) {
  const Board board = AreaData::SELF_CONNECTION_BOARD.parse();
  Area result;
  board.calculateArea(result, {.safeBigTerritories = true});
  for (Loc loc : board.points()) {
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
  TestCommon::expect("isNonPassAliveSelfConnection", out, AreaData::SELF_CONNECTIONS);
}

void printScoring(std::ostream& out, const BoardDiagram& diagram, AreaOptions options) {
  const Board board = diagram.parse();
  Area area;
  board.calculateArea(area, options);
  LocArray<float> scoring(board.arraySize());
  for (bool groupTax : {false, true}) {
    NNInputs::fillScoring(board, area, groupTax, scoring);
    out << (groupTax ? "\nGroup tax\n" : "\nNo group tax\n");
    printGrid(out, board, [&](Loc loc) { return Global::strprintf("%4.0f ", scoring[loc] * 100.0f); });
  }
}

void checkGroupTax(std::ostringstream& out) {
  printScoring(out, AreaData::GROUP_TAX_BOARD,
               {.nonPassAliveStones = true, .safeBigTerritories = true, .unsafeBigTerritories = true});
  TestCommon::expect("groupTaxScoring", out, AreaData::GROUP_TAX_SCORING);

  AreaOptions options{.nonPassAliveStones = true, .safeBigTerritories = true, .multiStoneSuicideLegal = true};
  printScoring(out, AreaData::GROUP_TAX_BOARD_2, options);
  TestCommon::expect("groupTaxScoring2", out, AreaData::GROUP_TAX_SCORING_2);

  options.unsafeBigTerritories = true;
  printScoring(out, AreaData::GROUP_TAX_BOARD_2, options);
  TestCommon::expect("groupTaxScoring2 but with unsafe territories on", out, AreaData::GROUP_TAX_SCORING_2_UNSAFE);
}

}  // namespace

void runBoardAreaTests() {
  std::cout << "Running board area tests" << std::endl;
  std::ostringstream out;
  for (const AreaCase& check : AreaData::PASS_ALIVE_CASES) checkAreas(out, PASS_ALIVE, check);
  checkSelfConnections(out);
  checkGroupTax(out);
  for (const AreaCase& check : AreaData::INDEPENDENT_LIFE_CASES) checkAreas(out, INDEPENDENT_LIFE, check);
}
