// The undo and stress groups. Their expected counts depend on the order and the bounds of every random draw.

#include <algorithm>
#include <iostream>

#include "core/rand.h"
#include "diagnostics/board/board_checks.h"
#include "diagnostics/common/test_common.h"

namespace {

// Three runs of 1000 moves: 2446 + 475 + 79 = 3000. The 24 ko captures are already within the
// regular moves.
constexpr const char* UNDO_COUNTS = R"(
regularMoveCount 2446
passCount 475
koCaptureCount 24
suicideCount 79
)";

// Of 4 * 20000 = 80000 tries, 38017 + 273 + 440 = 38730 were played and the rest refused. Ko bans
// count among the refusals. The capture lines follow the order of the boards, black stones before
// white.
constexpr const char* STRESS_COUNTS = R"(
regularMoveCount 38017
passCount 273
koCaptureCount 212
koBanCount 45
suicideCount 440
Caps 4753 5024
Caps 4821 4733
Caps 4995 5041
Caps 4420 4335
)";

struct MoveCounts {
  int regular = 0;
  int passes = 0;
  int koCaptures = 0;  // These are regular moves too.
  int suicides = 0;

  // Suicide has to be judged on the board before the move, since the stones are gone afterwards. A
  // ko capture shows only on the board after it, as a newly set ko point.
  void add(const Board& before, const Board& after, Loc loc, Player pla) {
    if (loc == Board::PASS_LOC) {
      passes++;
    } else if (before.isSuicide(loc, pla)) {
      suicides++;
    } else {
      regular++;
      koCaptures += after.ko_loc != Board::NULL_LOC;
    }
  }

  void printAllButSuicides(std::ostream& out) const {
    out << "regularMoveCount " << regular << "\npassCount " << passes << "\nkoCaptureCount " << koCaptures << "\n";
  }
};

// Draws a player and then a location until the pair is legal. Each rejected pair uses up two
// draws, so a change in what counts as legal shifts the whole sequence after it.
Move drawLegalMove(Rand& rand, const Board& board, bool suicideLegal) {
  while (true) {
    const Player pla = rand.nextUInt(2) == 0 ? P_BLACK : P_WHITE;
    // The range is that of a 19 by 19 board even when the board is 4 by 4, so the legality test
    // must also turn away locations outside the smaller board.
    const auto loc = static_cast<Loc>(rand.nextUInt(Board::arraySize(19, 19)));
    if (board.isLegal(loc, pla, suicideLegal)) return {loc, pla};
  }
}

// Keeps the position before each move, then takes the moves back and compares at every step. The
// board is passed by value, so the caller's own is untouched.
void playRandomMovesThenUndo(Board board, bool suicideLegal, Rand& rand, MoveCounts& counts) {
  constexpr int NUM_MOVES = 1000;
  std::vector<Board> boards;
  std::vector<MoveRecord> records;
  for (int n = 0; n < NUM_MOVES; n++) {
    boards.push_back(board);
    const auto [loc, pla] = drawLegalMove(rand, board, suicideLegal);
    records.push_back(board.playMoveRecorded(loc, pla));
    counts.add(boards[n], board, loc, pla);
  }
  // Last move first, because a record fits only the position its move produced. Undoing record 999
  // must give back boards[999], and the final step restores the starting position.
  for (int n = NUM_MOVES - 1; n >= 0; n--) {
    board.undo(records[n]);
    testAssert(boardsSeemEqual(boards[n],board));
    board.checkConsistency();
  }
}

// Tries random moves on four boards, and checks each against what the board before it predicted.
class StressTest {
 public:
  void run();
  void printCounts(std::ostream& out) const;

 private:
  static constexpr int NUM_BOARDS = 4;
  static constexpr int NUM_ITERATIONS = 20000;
  // Indexed like the boards: only the 13 by 7 one allows suicide, so all 440 counted suicides
  // happen there.
  static constexpr std::array<bool, NUM_BOARDS> SUICIDE_LEGAL = {false, false, true, false};

  Loc drawAnyLocation(int i);
  Loc drawEmptyPoint(int i);
  void tryMove(int i, Loc loc, Player pla);
  void checkRefusedMove(int i, Loc loc, Player pla);
  void checkPlayedMove(int i, Loc loc, Player pla) const;

  Rand rand_{"runBoardStressTests"};
  std::array<Board, NUM_BOARDS> boards_ = {Board(19, 19), Board(9, 16), Board(13, 7), Board(4, 4)};
  // Must stay declared after boards_, since members are initialised in order of declaration.
  std::array<Board, NUM_BOARDS> copies_ = boards_;  // Before the latest move.
  MoveCounts counts_;
  int numKoBans_ = 0;
};

void StressTest::run() {
  Player pla = P_BLACK;
  for (int iteration = 0; iteration < NUM_ITERATIONS; iteration++) {
    // Even iterations mostly probe bad or occupied locations, while odd ones aim at empty points
    // so that the games move on. One player tries all four boards.
    for (int i = 0; i < NUM_BOARDS; i++) tryMove(i, iteration % 2 == 0 ? drawAnyLocation(i) : drawEmptyPoint(i), pla);
    // The turn passes on about half the time, so a player may move several times running.
    if (rand_.nextUInt(2) == 0) pla = opponentOf(pla);
  }
}

// May be negative, or beyond the board's arrays.
Loc StressTest::drawAnyLocation(int i) {
  constexpr std::array<int, NUM_BOARDS> MAX_LOCATION = {500, 250, 200, 50};
  return static_cast<Loc>(rand_.nextInt(-10, MAX_LOCATION[i]));
}

Loc StressTest::drawEmptyPoint(int i) {
  std::vector<Loc> emptyPoints;
  for (Loc loc : boards_[i].points()) {
    if (boards_[i].colors[loc] == C_EMPTY) emptyPoints.push_back(loc);
  }
  const auto emptyCount = static_cast<uint32_t>(emptyPoints.size());
  // Holds because a chain just played either keeps a liberty or is removed, so a board never fills
  // up.
  testAssert(emptyCount > 0);
  return emptyPoints[rand_.nextUInt(emptyCount)];
}

void StressTest::tryMove(int i, Loc loc, Player pla) {
  Board& board = boards_[i];
  copies_[i] = board;
  const bool isLegal = board.isLegal(loc, pla, SUICIDE_LEGAL[i]);
  // Asking about legality must leave the board as it was.
  TestCommon::assertThat(boardsSeemEqual(copies_[i], board), "boardsSeemEqual(copies[i],boards[i])");
  const bool played = board.playMove(loc, pla, SUICIDE_LEGAL[i]);
  TestCommon::assertThat(isLegal == played, "isLegal[i] == suc[i]");
  board.checkConsistency();

  if (played) {
    checkPlayedMove(i, loc, pla);
    counts_.add(copies_[i], board, loc, pla);
  } else if (board.isOnBoard(loc)) {
    // Only for points on the board, because the checks index the colours by location.
    checkRefusedMove(i, loc, pla);
  }
}

void StressTest::checkRefusedMove(int i, Loc loc, Player pla) {
  const Board& board = boards_[i];
  const Board& copy = copies_[i];
  testAssert(boardsSeemEqual(copy,board));
  TestCommon::assertThat(
      board.colors[loc] != C_EMPTY || board.isIllegalSuicide(loc, pla, SUICIDE_LEGAL[i]) || board.isKoBanned(loc),
      "loc < 0 || loc >= Board::MAX_ARR_SIZE || board.colors[loc] != C_EMPTY || "
      "board.isIllegalSuicide(loc,pla,multiStoneSuicideLegal[i]) || board.isKoBanned(loc)");
  if (!board.isKoBanned(loc)) return;

  testAssert(board.colors[loc] == C_EMPTY);
  testAssert(board.wouldBeKoCapture(loc,C_BLACK) || board.wouldBeKoCapture(loc,C_WHITE));
  testAssert(board.wouldBeCapture(loc,C_BLACK) || board.wouldBeCapture(loc,C_WHITE));
  // The ban is asked without a colour. With an opposing stone beside the point, this player is the
  // one retaking the ko, so the move must be a capture. Without one, the player would merely fill
  // the point.
  if (board.isAdjacentToPla(loc, opponentOf(pla))) {
    testAssert(board.wouldBeKoCapture(loc,pla));
    testAssert(board.wouldBeCapture(loc,pla));
  }
  numKoBans_++;
}

void checkPlacedStone(const Board& copy, const Board& board, Loc loc, Player pla) {
  testAssert(board.colors[loc] == pla);
  // The third argument caps the count, and 1000 exceeds the 361 points of the largest board here.
  // A chain with 3 liberties must give 3, then 2 under a cap of 2 and 3 under a cap of 4.
  testAssert(board.getNumLiberties(loc) == copy.getNumLibertiesAfterPlay(loc,pla,1000));
  testAssert(std::min(2,board.getNumLiberties(loc)) == copy.getNumLibertiesAfterPlay(loc,pla,2));
  testAssert(std::min(4,board.getNumLiberties(loc)) == copy.getNumLibertiesAfterPlay(loc,pla,4));
  if (board.ko_loc != Board::NULL_LOC) {
    testAssert(copy.wouldBeKoCapture(loc,pla));
    testAssert(copy.wouldBeCapture(loc,pla));
  } else {
    testAssert(!copy.wouldBeKoCapture(loc,pla));
  }
  // With no opposing neighbour, nothing can be captured; if all such neighbours vanished,
  // something was. When some remain, either is possible and nothing is asserted.
  if (!copy.isAdjacentToPla(loc, opponentOf(pla))) {
    testAssert(!copy.wouldBeCapture(loc,pla));
  } else if (!board.isAdjacentToPla(loc, opponentOf(pla))) {
    testAssert(copy.wouldBeCapture(loc,pla));
  }
}

void StressTest::checkPlayedMove(int i, Loc loc, Player pla) const {
  const Board& board = boards_[i];
  const Board& copy = copies_[i];
  if (loc == Board::PASS_LOC) {
    testAssert(boardsSeemEqual(copy,board));
    testAssert(board.ko_loc == Board::NULL_LOC);
  } else if (copy.isSuicide(loc, pla)) {
    const auto& multiStoneSuicideLegal = SUICIDE_LEGAL;
    testAssert(board.colors[loc] == C_EMPTY);
    // Legal once more, as the removed chain has left empty points beside this one.
    testAssert(board.isLegal(loc,pla,multiStoneSuicideLegal[i]));
    testAssert(multiStoneSuicideLegal[i]);
    testAssert(!copy.wouldBeCapture(loc,pla));
  } else {
    checkPlacedStone(copy, board, loc, pla);
  }
}

void StressTest::printCounts(std::ostream& out) const {
  counts_.printAllButSuicides(out);
  out << "koBanCount " << numKoBans_ << "\nsuicideCount " << counts_.suicides << "\n";
  for (const Board& board : boards_) out << "Caps " << board.numBlackCaptures << " " << board.numWhiteCaptures << "\n";
}

}  // namespace

void runBoardUndoTests() {
  std::cout << "Running board undo test" << std::endl;
  Rand rand("runBoardUndoTests");
  MoveCounts counts;
  // The runs share one generator, so each starts where the last left off and their order affects
  // the counts.
  playRandomMovesThenUndo(Board(19, 19), /*suicideLegal=*/true, rand, counts);
  playRandomMovesThenUndo(Board(4, 4), /*suicideLegal=*/true, rand, counts);
  playRandomMovesThenUndo(Board(4, 4), /*suicideLegal=*/false, rand, counts);

  std::ostringstream out;
  counts.printAllButSuicides(out);
  out << "suicideCount " << counts.suicides << "\n";
  TestCommon::expect("Board undo test move counts", out, UNDO_COUNTS);
}

void runBoardStressTests() {
  std::cout << "Running board stress test" << std::endl;
  StressTest test;
  test.run();

  std::ostringstream out;
  test.printCounts(out);
  TestCommon::expect("Board stress test move counts", out, STRESS_COUNTS);
}
