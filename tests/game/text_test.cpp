/*
 * Checks the text forms of locations, players and boards: what is written can be read back, loose
 * spellings are accepted, and bad input is refused with a fixed message or without touching the
 * result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "game/board.h"
#include "support/errors.h"

TEST(LocationText, RoundTripsEveryPointOfTheLargestBoard) {
  const Board board(Board::MAX_LEN, Board::MAX_LEN);
  for (Loc loc : board.points()) {
    ASSERT_EQ(Location::ofString(Location::toString(loc, board), board), loc);
    ASSERT_EQ(Location::ofString(Location::toXYString(loc, board.x_size), board), loc);
  }
  // Column letters skip I, so there are 25 to a round: columns 75 to 99 are CA to CZ. Row 0 is the
  // top one, numbered 100.
  EXPECT_EQ(Location::toString(Location::getLoc(99, 0, 100), board), "CZ100");
  EXPECT_EQ(Location::toString(Location::getLoc(-1, 0, 100), board), "(-1,0)");
  EXPECT_EQ(Location::toString(Board::NULL_LOC, board), "null");
}

TEST(LocationText, AcceptsLooseSpellings) {
  // Without I, column 15 is Q, and row 3 from the top is 19 - 3 = 16.
  const Loc q16 = Location::getLoc(15, 3, 19);
  EXPECT_THAT(Location::parseSequence("  q16  (15,3) Q+16 PSS ", Board()),
              testing::ElementsAre(q16, q16, q16, Board::PASS_LOC));
  for (const char* text : {" Q 16\r\n", "( 15 , 3 )"}) EXPECT_EQ(Location::ofString(text, 19, 19), q16);
}

TEST(LocationText, RefusesWhatIsNotOnTheBoard) {
  // The word null is written for NULL_LOC but not read back. The long numbers sit at or beyond the
  // ends of a 32-bit int, where unchecked arithmetic would overflow.
  for (const char* text : {"", "Q", "null", "AI1", "A-1", "A1x", "A-2147483648", "A2147483647", "A99999999999",
                           "(19,0)", "(0,-1)", "(1,2", "(1,2,3)", "()", "(,)", "\xFF\xFE"}) {
    // An arbitrary value that a refused text must leave in place.
    Loc loc = 77;
    EXPECT_FALSE(Location::tryOfString(text, 19, 19, loc)) << text;
    EXPECT_EQ(loc, 77);
  }
  EXPECT_EQ(errorOf([] { Location::parseSequence("Q16 Z99", Board()); }), "Could not parse board location: Z99");
}

TEST(PlayerText, ParsesBothSpellingsInAnyCase) {
  for (const char* text : {"B", "black"}) EXPECT_EQ(PlayerIO::parsePlayer(text), P_BLACK);
  for (const char* text : {"w", "WHITE"}) EXPECT_EQ(PlayerIO::parsePlayer(text), P_WHITE);
  for (const std::string text : {"bl", " b", "e", ""}) {
    EXPECT_EQ(errorOf([&] { PlayerIO::parsePlayer(text); }), "Could not parse player: " + text);
  }
}

TEST(BoardText, MarksAPointAndNumbersTheLastThreeMoves) {
  Board board(3, 2);
  std::vector<Move> moves;
  // A pass changes the player too, so C1 is White's.
  for (Player pla = P_BLACK; Loc loc : Location::parseSequence("A2 B2 pass C1", board)) {
    board.playMoveAssumeLegal(loc, pla);
    moves.push_back({loc, pla});
    pla = opponentOf(pla);
  }
  std::ostringstream out;
  Board::printBoard(out, board, Location::ofString("A1", board), &moves);
  // The last three moves are B2, the pass and C1. The pass uses up number 2 without a mark, which
  // leaves O1 and O3, and @ is the marked point A1.
  EXPECT_EQ(out.str(), "MoveNum: 4 HASH: " + board.pos_hash.toString() + "\n   A B C\n 2 X O1.\n 1 @ . O3\n\n");
}

TEST(BoardText, LabelsBoardsUpToFiftyAndReadsThemBack) {
  for (int width : {50, 51}) {
    Board board(width, 2);
    board.setStone(Location::ofString("AZ1", board), C_WHITE);
    std::ostringstream out;
    out << board;
    const std::string diagram = out.str().substr(out.str().find('\n') + 1);
    // Each column is two characters wide, so two-letter labels touch. At 51 columns the labels are
    // gone, and parseBoard must read both layouts.
    EXPECT_EQ(diagram.find(" Y ZAAAB") != std::string::npos, width == 50);
    EXPECT_TRUE(Board::parseBoard(width, 2, diagram).isEqualForTesting(board, true, true));
  }
}

TEST(BoardText, ExplainsWhatItCannotParse) {
  // Digits don't count as points, so 123 fails on its length although it has three characters.
  const std::pair<std::string, std::string> cases[] = {
      {"", "string has different number of board rows than ySize"},
      {".../.../...", "string has different number of board rows than ySize"},
      {".../....", "line length not compatible with xSize"},
      {".../123", "line length not compatible with xSize"},
      {".../.I.", "could not parse board character: I"},
  };
  for (const auto& bad : cases) {
    EXPECT_EQ(errorOf([&] { Board::parseBoard(3, 2, bad.first, '/'); }), "Board::parseBoard - " + bad.second);
  }
}
