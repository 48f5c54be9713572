/*
 * Checks board geometry, edits, captures, undo, ladder reading and the board's own consistency
 * check. Positions are built from text or by placing stones, and results are compared as text, by
 * hash or with a copy taken beforehand. That copy matters for undo and the ladder searches, which
 * have to leave the board exactly as they found it. Several tests use the largest board to reach
 * the limits of chains and search depth.
 */
#include "game/board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/errors.h"

namespace {

Loc at(const Board& board, const char* point) {
  return Location::ofString(point, board);
}

}  // namespace

TEST(Board, RefusesSizesOutOfRange) {
  // The limit is 100 for each side, and each pair breaks it on one side only.
  for (const auto& size : {std::pair(101, 19), {19, 101}, {-1, 19}, {19, -1}}) {
    EXPECT_EQ(errorOf([&] { Board(size.first, size.second); }), "Board::init - invalid board size");
  }
}

TEST(Location, FindsTheMiddleOfOddAndEvenSides) {
  const auto centralPoints = [](const Board& board) {
    std::string points;
    for (Loc loc : board.points()) {
      if (Location::isCentral(loc, board.x_size, board.y_size)) points += Location::toString(loc, board);
    }
    return points;
  };
  const Board odd(5, 3);
  const Board mixed(4, 3);
  EXPECT_EQ(centralPoints(odd), "C2");
  EXPECT_EQ(centralPoints(mixed), "B2C2");
  EXPECT_EQ(Location::getCenterLoc(5, 3), at(odd, "C2"));
  // Four columns have no single middle one, so there is no centre point. Mirroring still works: B1
  // is column 1 of 0 to 3 and row 2 of 0 to 2, which become column 2 and row 0, that is C3.
  EXPECT_EQ(Location::getCenterLoc(4, 3), Board::NULL_LOC);
  EXPECT_EQ(Location::getMirrorLoc(at(mixed, "B1"), 4, 3), at(mixed, "C3"));
  EXPECT_EQ(Location::getMirrorLoc(Board::PASS_LOC, 4, 3), Board::PASS_LOC);
}

TEST(Board, SetStoneEditsAPosition) {
  struct Case {
    const char* point;
    Color color;
    const char* expected;
  };
  constexpr Case CASES[] = {
      {"C2", C_EMPTY, "XO.../XX.XX/.XOO./"},  // Splits a chain.
      {"C2", C_WHITE, "XO.../XXOXX/.XOO./"}, {"A3", C_WHITE, "OO.../XXXXX/.XOO./"},
      {"C3", C_BLACK, "X.X../XXXXX/.XOO./"},  // Captures.
      {"A1", C_WHITE, "XO.../XXXXX/.XOO./"},  // Dies at once.
  };
  for (const Case& edit : CASES) {
    Board board = Board::parseBoard(5, 3, "xo.../xxxxx/.xoo.", '/');
    // An edit whose stone dies at once still reports success, as with White at A1.
    EXPECT_TRUE(board.setStone(at(board, edit.point), edit.color));
    EXPECT_EQ(board.toStringSimple('/'), edit.expected);
    board.checkConsistency();
  }

  Board board = Board::parseBoard(3, 2, "xx./x..", '/');
  EXPECT_FALSE(board.setStone(at(board, "C1"), C_WALL));
  // A replacement that could not live leaves the point empty, and counts as no capture.
  EXPECT_TRUE(board.setStone(at(board, "A2"), C_WHITE));
  EXPECT_EQ(board.toStringSimple('/'), ".X./X../");
  EXPECT_EQ(board.numBlackCaptures + board.numWhiteCaptures, 0);

  // Only an edit that changes a point clears the ko point.
  Board ko = Board::parseBoard(4, 3, ".XO./XO.O/.XO.", '/');
  // Black takes the stone at B2, which makes that point the ko.
  ko.playMoveAssumeLegal(at(ko, "C2"), P_BLACK);
  const Loc koLoc = at(ko, "B2");
  ASSERT_EQ(ko.ko_loc, koLoc);
  // Both edits set what is already there, so the ko has to remain.
  for (const auto& [point, color] : {std::pair("C2", C_BLACK), {"A1", C_EMPTY}}) {
    EXPECT_TRUE(ko.setStone(at(ko, point), color));
    EXPECT_EQ(ko.ko_loc, koLoc);
  }
  EXPECT_TRUE(ko.setStone(at(ko, "A1"), C_WHITE));
  EXPECT_EQ(ko.ko_loc, Board::NULL_LOC);
}

TEST(Board, UndoesTheCaptureAndTheSuicideOfTheLargestChain) {
  Board board(Board::MAX_LEN, Board::MAX_LEN);
  const Loc lastPoint = at(board, "BA50");
  for (Loc loc : board.points()) {
    // The last point stays open as a liberty, so filling the other 9999 captures nothing.
    if (loc != lastPoint) board.playMoveAssumeLegal(loc, P_BLACK);
  }
  const Board before = board;
  for (Player pla : {P_WHITE, P_BLACK}) {
    const MoveRecord record = board.playMoveRecorded(lastPoint, pla);
    // White captures the 9999 stones already there. Black's move instead fills the chain's last
    // liberty and removes all 10000, itself included.
    EXPECT_EQ(board.numBlackCaptures, pla == P_WHITE ? 9999 : 10000);
    EXPECT_EQ(board.pos_hash, before.getPosHashAfterMove(lastPoint, pla));
    board.undo(record);
    EXPECT_TRUE(board.isEqualForTesting(before, true, true));
  }
}

TEST(Board, ReadsALadderAcrossTheLargestBoard) {
  Board board(Board::MAX_LEN, Board::MAX_LEN);
  for (const char* point : {"B3", "C2", "D2"}) board.setStone(at(board, point), C_WHITE);
  const Loc prey = at(board, "C3");
  board.setStone(prey, C_BLACK);

  std::vector<Loc> workingMoves;
  EXPECT_TRUE(board.searchIsLadderCapturedAttackerFirst2Libs(prey, workingMoves));
  // C4 takes one of the two liberties of the prey and drives it out through D3, toward the far
  // corner.
  EXPECT_THAT(workingMoves, testing::ElementsAre(at(board, "C4")));

  // Column letters skip I, so CU is column 95. That puts the stone on the diagonal from C3, where
  // it meets the ladder only after a run across most of the board.
  board.setStone(at(board, "CU95"), C_BLACK);
  const Board before = board;
  EXPECT_FALSE(board.searchIsLadderCapturedAttackerFirst2Libs(prey, workingMoves));
  EXPECT_TRUE(board.isEqualForTesting(before, true, true));
}

TEST(Board, ConsistencyCheckNamesTheDamage) {
  const Board sound = Board::parseBoard(3, 2, "xx./..o", '/');
  const Loc stone = at(sound, "A2");
  // The liberty count belongs to the whole chain and is kept at its head, so the last case has to
  // damage that entry.
  const Loc head = sound.chain_head[stone];
  const Loc empty = at(sound, "A1");
  // Each case damages one thing in a copy of the sound board. Linking stone + 1 to itself makes a
  // walk from A2 circle at B2 without returning to its start, so it takes a limit on the length to
  // end it.
  const std::pair<std::function<void(Board&)>, std::string> cases[] = {
      {[&](Board& b) { b.colors[Board::PASS_LOC] = C_EMPTY; }, "Non-WALL value outside of board legal area"},
      {[&](Board& b) { b.pos_hash = Hash128(); }, "Pos hash does not match expected"},
      {[&](Board& b) { b.setSimpleKoLoc(30000); }, "Invalid simple ko loc"},
      {[&](Board& b) { b.setSimpleKoLoc(empty); }, "Simple ko loc has immediate liberties"},
      {[&](Board& b) { b.next_in_chain[stone] = empty; }, "Chain is not all the same color"},
      {[&](Board& b) { b.next_in_chain[stone] = -1; }, "Chain location is outside of board bounds, data corruption?"},
      {[&](Board& b) { b.next_in_chain[stone + 1] = stone + 1; },
       "Chain exceeds size of board - broken circular list?"},
      {[&](Board& b) { b.chain_data[head].num_liberties--; }, "FindLiberties found a different number of libs"},
  };
  for (const auto& [damage, complaint] : cases) {
    Board board = sound;
    damage(board);
    EXPECT_EQ(errorOf([&] { board.checkConsistency(); }), "Board::checkConsistency(): " + complaint);
  }
}

TEST(Board, ReadsLaddersThroughKosWithoutChangingTheBoard) {
  // Ladders that run into several kos, read once without and once with a simple-ko point on the board.
  const Board start = Board::parseBoard(9, 9, R"(
.xxxxxxo.
xoxox.xo.
ooo.oxoo.
..oooo...
.xxxx....
xx.x.xx..
xoxoxox..
xoooooxx.
o.ooo.ox.
)");
  // The second board comes from Black's capture at B1, which leaves the ko point at A1.
  for (Board board : {start, [&] {
                        Board withKo = start;
                        withKo.playMoveAssumeLegal(at(withKo, "B1"), P_BLACK);
                        EXPECT_EQ(withKo.ko_loc, at(withKo, "A1"));
                        return withKo;
                      }()}) {
    const Board before = board;
    std::vector<Loc> workingMoves;
    for (Loc loc : board.points()) {
      board.searchIsLadderCaptured(loc, true);
      board.searchIsLadderCaptured(loc, false);
      board.searchIsLadderCapturedAttackerFirst2Libs(loc, workingMoves);
      // ASSERT stops at the first difference, since later searches would start from a changed
      // board and blame the wrong point.
      ASSERT_TRUE(board.isEqualForTesting(before, true, true)) << Location::toString(loc, board);
    }
  }
}
