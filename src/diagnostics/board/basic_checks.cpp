/*
 * Checks the simple queries of the board: liberties, distances between points, captures and
 * ladders. Each check parses its diagrams, prints one character or number for every point, and
 * compares the whole text with the expected one from the data headers. Where several boards or
 * options go through the same query, a local table pairs each with its label and expected text.
 * One stream serves all checks in turn and must be empty when a check begins, since each compares
 * only its own output.
 */
#include <iostream>

#include "diagnostics/board/basic_data.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/board/ladder_data.h"
#include "diagnostics/common/printing.h"
#include "diagnostics/common/test_common.h"

namespace {

// Prints the grid of valueAt(Loc, Player) for black and then for white, each under the title and the colour.
template <typename Function>
void printGridsOfBothPlayers(std::ostream& out, const Board& board, const char* title, Function valueAt) {
  for (Player pla : {P_BLACK, P_WHITE}) {
    out << "\n" << title << (pla == P_BLACK ? " black\n" : " white\n");
    printGrid(out, board, [&](Loc loc) { return valueAt(loc, pla); });
  }
}

// Each stone shows the liberties of its whole group, so connected stones carry the same number;
// empty points print as a dot and are not queried.
void checkLiberties(std::ostringstream& out) {
  const Board board = BasicData::BOARD_A.parse();
  printGrid(out, board,
            [&](Loc loc) { return board.colors[loc] == C_EMPTY ? "." : std::to_string(board.getNumLiberties(loc)); });
  TestCommon::expect("Liberties", out, BasicData::LIBERTIES_A);
}

// Runs the same query with different caps. A cap of 100 has no effect, since a 9 x 9 board has
// only 81 points, so those cases give the full counts that the capped ones cut off.
void checkLibertiesAfterMove(std::ostringstream& out) {
  struct Case {
    const char* label;
    BoardDiagram diagram;
    int cap;
    const char* expected;
  };
  constexpr Case CASES[] = {
      {"Liberties after move", BasicData::BOARD_A, 100, BasicData::AFTER_MOVE_A},
      {"Liberties after move capped at 2", BasicData::BOARD_A, 2, BasicData::AFTER_MOVE_A_CAPPED_AT_2},
      {"Liberties after move capped at 3", BasicData::BOARD_A, 3, BasicData::AFTER_MOVE_A_CAPPED_AT_3},
      {"Liberties after move 2", BasicData::BOARD_B, 100, BasicData::AFTER_MOVE_B},
      {"Liberties after move 2 capped at 3", BasicData::BOARD_B, 3, BasicData::AFTER_MOVE_B_CAPPED_AT_3},
  };
  for (const Case& check : CASES) {
    const Board board = check.diagram.parse();
    printGridsOfBothPlayers(out, board, "After", [&](Loc loc, Player pla) {
      // Only empty points can be played, so stones print as '-'. A 0 means that the stone played
      // would be left without liberties.
      return board.colors[loc] != C_EMPTY ? "-" : std::to_string(board.getNumLibertiesAfterPlay(loc, pla, check.cap));
    });
    TestCommon::expect(check.label, out, check.expected);
  }
}

// A Loc depends on the board width it was made for, so making the points, measuring and printing
// must all use this same width. The distance check needs no board.
constexpr int DISTANCE_BOARD_WIDTH = 17;

// Takes the measure as a function pointer, so both distances share one line format and differ only
// in name and value.
void printMeasure(std::ostream& out, const char* name, int (*measure)(Loc, Loc, int), Loc from, Loc to) {
  out << name << " " << Location::toXYString(from, DISTANCE_BOARD_WIDTH) << " "
      << Location::toXYString(to, DISTANCE_BOARD_WIDTH) << " = " << measure(from, to, DISTANCE_BOARD_WIDTH) << "\n";
}

// This wrapper and the next one have the same signature, which lets checkDistances loop over the
// two in one braced list.
void printLocDistance(std::ostream& out, Loc from, Loc to) {
  printMeasure(out, "distance", Location::manhattanDistance, from, to);
}

void printLocEuclideanSq(std::ostream& out, Loc from, Loc to) {
  printMeasure(out, "euclideanSq", Location::euclideanDistanceSquared, from, to);
}

// For each measure this prints the 4 x 5 block of points around `from`, including `from` itself at
// distance 0, and then four far corners: 24 lines each, 48 in all. The expected text follows this
// order, with x in the outer loop and y in the inner one.
void checkDistances(std::ostringstream& out) {
  const auto at = [](int x, int y) { return Location::getLoc(x, y, DISTANCE_BOARD_WIDTH); };
  const Loc from = at(13, 6);
  for (const auto print : {printLocDistance, printLocEuclideanSq}) {
    for (int x = 12; x <= 15; x++) {
      for (int y = 3; y <= 7; y++) print(out, from, at(x, y));
    }
    for (Loc corner : {at(0, 0), at(16, 11), at(0, 11), at(16, 0)}) print(out, from, corner);
  }
  TestCommon::expect("Distance", out, BasicData::DISTANCES);
}

// The three predicates have the same signature, so a pointer to member in the table selects the
// query. They are asked at every point, occupied ones included, unlike the liberties after a move.
void checkPredicates(std::ostringstream& out) {
  struct Case {
    const char* label;
    BoardDiagram diagram;
    const char* title;
    bool (Board::*predicate)(Loc, Player) const;
    const char* expected;
  };
  constexpr Case CASES[] = {
      {"IsAdjacentToPla", BasicData::BOARD_A, "Adj", &Board::isAdjacentToPla, BasicData::ADJACENT_A},
      {"wouldBeCapture", BasicData::BOARD_C, "WouldBeCapture", &Board::wouldBeCapture, BasicData::CAPTURES_C},
      {"wouldBeKoCapture", BasicData::BOARD_C, "WouldBeKo", &Board::wouldBeKoCapture, BasicData::KO_CAPTURES_C},
  };
  for (const Case& check : CASES) {
    const Board board = check.diagram.parse();
    printGridsOfBothPlayers(out, board, check.title,
                            [&](Loc loc, Player pla) { return (board.*check.predicate)(loc, pla); });
    TestCommon::expect(check.label, out, check.expected);
  }
}

// Prints whether each stone of the board is caught, and leaves the board as the searches left it.
void printLadders(std::ostream& out, Board& board, bool defenderFirst) {
  std::vector<Loc> workingMoves;
  out << "\n";
  printGrid(out, board, [&](Loc loc) {
    if (board.colors[loc] == C_EMPTY) return '.';
    // With the defender to move first, the general search is used; otherwise the one for the
    // attacker moving first, which also takes a list of moves. That list is declared outside the
    // loop, so all stones of the grid share it.
    const bool captured = defenderFirst ? board.searchIsLadderCaptured(loc, defenderFirst)
                                        : board.searchIsLadderCapturedAttackerFirst2Libs(loc, workingMoves);
    return captured ? '1' : '0';
  });
}

// The grids of all boards of a case form one text, compared at the end. The boards are held in a
// vector and searched by reference, so whatever the searches change remains for the later checks.
void checkLadders(std::ostringstream& out) {
  for (const LadderData::Case& check : LadderData::CASES) {
    std::vector<Board> boards;
    for (const BoardDiagram& diagram : check.boards) boards.push_back(diagram.parse());
    for (Board& board : boards) {
      // The copy has to be made before the searches, which work on the board itself and not on a
      // copy.
      const Board startBoard = board;
      printLadders(out, board, check.defenderFirst);
      if (check.expectUnchanged) {
        board.checkConsistency();
        testAssert(boardsSeemEqual(board,startBoard));
      }
    }
    // Where a change is allowed, there is no comparison with the start. Consistency is then
    // checked only after every board of the case has been searched, so a search on one board that
    // harmed another would show too.
    if (!check.expectUnchanged) {
      for (const Board& board : boards) board.checkConsistency();
    }
    TestCommon::expect(check.label, out, check.expected);
  }
}

}  // namespace

// Each check parses its own boards, so apart from the stream nothing passes from one to the next.
void runBoardBasicTests() {
  std::cout << "Running board basic tests" << std::endl;
  std::ostringstream out;
  checkLiberties(out);
  checkLibertiesAfterMove(out);
  checkDistances(out);
  checkPredicates(out);
  checkLadders(out);
}
