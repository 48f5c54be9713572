/*
 * Turns location texts and board diagrams into board values, prints them back and compares the
 * printout with fixed text. A location that cannot be parsed prints its error message in place of
 * a result, so refusals are checked like successes. Both groups write to one stream in turn, and
 * each expected text covers its own group alone, so the stream must be empty when the second group
 * starts.
 */
#include <cstdlib>
#include <iostream>

#include "core/errors.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/board/io_data.h"
#include "diagnostics/common/test_common.h"

namespace {

void printLocationParse(std::ostream& out, const std::string& text, int xSize, int ySize) {
  try {
    const Loc loc = Location::ofString(text, xSize, ySize);
    out << text << " " << Location::toString(loc, xSize, ySize) << " x " << Location::getX(loc, xSize) << " y "
        << Location::getY(loc, xSize) << "\n";
  } catch (const StringError& error) {
    out << error.what() << "\n";
  }
}

void checkLocationParsing(std::ostringstream& out) {
  constexpr std::array SIZES = {9, 19, 26, 70};
  constexpr std::array TEXTS = {"A1",  "A0", "B2",  "b2",  "A",  "B",  "1",   "pass", "H9",   "I9",  "J9",
                                "J10", "K8", "k19", "a22", "y1", "z1", "aa1", "AA26", "AZ26", "BC50"};
  for (int i = 0; i < std::ssize(SIZES); i++) {
    for (int j = 0; j < std::ssize(SIZES); j++) {
      // Pairs each size with itself and its neighbours in the list, 10 pairs in all. Unequal pairs
      // come both ways round, as 9 by 19 and 19 by 9, so swapped width and height would show.
      if (std::abs(i - j) > 1) continue;
      out << std::string(34, '-') << "\n" << SIZES[i] << " " << SIZES[j] << "\n";
      for (const char* text : TEXTS) printLocationParse(out, text, SIZES[i], SIZES[j]);
    }
  }
  TestCommon::expect("Location parse test", out, IOData::PARSED_LOCATIONS);
}

void checkBoardParsing(std::ostringstream& out) {
  Board board = IOData::COMPACT_DIAGRAM.parse();
  Board board2 = IOData::MISNUMBERED_DIAGRAM.parse();
  board.playMove(Location::ofString("B2", board), P_BLACK, /*isMultiStoneSuicideLegal=*/true);
  // Reading the text against the first board works because both boards are 6 by 5, so a location
  // means the same point on each.
  board2.playMove(Location::ofString("F1", board), P_WHITE, /*isMultiStoneSuicideLegal=*/true);
  out << board << "\n" << board2 << "\n";
  TestCommon::expect("Parse test", out, IOData::PARSED_BOARDS);
}

}  // namespace

void runBoardIOTests() {
  std::cout << "Running board IO tests" << std::endl;
  std::ostringstream out;
  checkLocationParsing(out);
  checkBoardParsing(out);
}
