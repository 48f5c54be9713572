/*
 * Checks that the game records used as test data are what the other checks take them for: their
 * board size, length, passes, shared openings, result and handicap stones. Records are parsed into
 * a move list, and a position taken at a given turn is then compared or played on move by move.
 * Legality is asked here before each move is played, because the position's own replay does not
 * ask.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/common/game_record_data.h"
#include "diagnostics/common/positions.h"
#include "diagnostics/inputs/input_data.h"
#include "diagnostics/nn/evaluation_data.h"
#include "fileio/compact_sgf.h"

namespace {

using namespace GameRecordData;

// The checks replay the records without a test of legality, and their headings speak of what happens in them.
class GameRecords : public testing::Test {
 protected:
  // Runs before each test body, as gtest builds a new fixture for each test, so the hash tables
  // are there before a board is made.
  GameRecords() { Board::initHash(); }
};

TEST_F(GameRecords, AreLegalGamesOfTheirSizeAndLength) {
  const struct {
    const char* text;
    int xSize;
    int ySize;
    size_t numMoves;
    size_t numFinalPasses;
  } cases[] = {
      {GAME_1, 19, 19, 217, 0},
      {GAME_2, 19, 19, 254, 0},
      {GAME_3, 19, 19, 333, 2},
      {GAME_4, 19, 19, 205, 0},
      {GAME_5, 19, 19, 41, 0},
      {GAME_6, 11, 11, 43, 0},
      {GAME_7, 11, 11, 96, 0},
      {GAME_8, 11, 11, 91, 0},
      {GAME_9, 15, 15, 114, 0},
      {GAME_10, 19, 19, 252, 1},
      {EvaluationData::SQUARE_GAME, 19, 19, 82, 0},
      {EvaluationData::WIDE_GAME, 19, 10, 210, 2},
      {InputData::LONG_RECORD, 19, 19, 159, 0},
      {InputData::FINISHED_13X13_RECORD, 13, 13, 165, 2},
  };
  for (const auto& [text, xSize, ySize, numMoves, numFinalPasses] : cases) {
    SCOPED_TRACE(text);
    const CompactSgf record = CompactSgf::parse(text);
    // Turn 0 is the position before the first move, with any setup stones placed; the loop below
    // plays the record from there.
    GamePosition position = recordPosition(text, 0);
    EXPECT_EQ(position.board.x_size, xSize);
    EXPECT_EQ(position.board.y_size, ySize);
    ASSERT_EQ(record.moves.size(), numMoves);
    for (const Move move : record.moves) {
      // Both the colour and the move must fit the position. The assertion comes before play(), so
      // a bad record stops here with the number of moves that were still good.
      ASSERT_TRUE(move.pla == position.pla && position.isLegal(move)) << "after " << position.numMoves() << " moves";
      position.play(move);
    }
    // Searching from the end for the first move that is no pass makes its distance from the end
    // the number of final passes: for a record ending in a play and two passes it is 2.
    const auto lastMove = std::find_if(record.moves.rbegin(), record.moves.rend(),
                                       [](const Move& move) { return move.loc != Board::PASS_LOC; });
    EXPECT_EQ(static_cast<size_t>(lastMove - record.moves.rbegin()), numFinalPasses);
  }
}

TEST_F(GameRecords, ExtendTheRecordsTheyStartFrom) {
  const struct {
    const char* shorter;
    const char* longer;
    // The first 43 moves are the whole of GAME_6, whereas GAME_7 and GAME_8, with 96 and 91 moves,
    // are held to agree on their first 89 only.
    size_t numShared;
  } cases[] = {{GAME_6, GAME_7, 43}, {GAME_7, GAME_8, 89}};
  for (const auto& [shorter, longer, numShared] : cases) {
    const std::vector<Move> opening = CompactSgf::parse(shorter).moves;
    const std::vector<Move> extended = CompactSgf::parse(longer).moves;
    // Both lists must be long enough before the loop indexes into them.
    ASSERT_GE(opening.size(), numShared);
    ASSERT_GE(extended.size(), numShared);
    for (size_t i = 0; i < numShared; i++) {
      EXPECT_EQ(opening[i].loc, extended[i].loc) << i;
      EXPECT_EQ(opening[i].pla, extended[i].pla) << i;
    }
  }
}

TEST_F(GameRecords, TheInputRecordsHaveThePassesTheirChecksCount) {
  const CompactSgf finished = CompactSgf::parse(InputData::FINISHED_13X13_RECORD);
  // Counts passes anywhere in the game. Of these 15 two stand at the end, as the table above has
  // it, so 13 lie among the plays.
  EXPECT_EQ(std::ranges::count(finished.moves, Board::PASS_LOC, &Move::loc), 15);
  EXPECT_EQ(finished.moves.back().pla, P_BLACK);
  const CompactSgf encore = CompactSgf::parse(InputData::ENCORE_RECORD);
  EXPECT_EQ(std::ranges::count(encore.moves, Board::PASS_LOC, &Move::loc), 5);
}

TEST_F(GameRecords, WhiteWinsTheCloseGameByHalfAPoint) {
  const GamePosition end = recordPosition(GAME_3, 333);
  ASSERT_TRUE(end.isFinished());
  // A positive score is White's lead. Half a point is exact in a float, so plain equality will do.
  EXPECT_EQ(end.hist.finalWhiteMinusBlackScore, 0.5f);
}

TEST_F(GameRecords, TheHandicapGameStartsFromItsStonesAndHasTheMoveThatItsCheckPlays) {
  const GamePosition start = recordPosition(GAME_10, 0);
  EXPECT_EQ(start.pla, P_WHITE);
  // The points are visited row by row from the top, so the names come in that order. In an SGF
  // point the second letter counts rows from the top, and the column names skip I: pq is column
  // 15, Q, and row 19 - 16 = 3.
  std::vector<std::string> stones;
  for (Loc loc : start.board.points()) {
    if (start.board.colors[loc] != C_EMPTY) {
      EXPECT_EQ(start.board.colors[loc], C_BLACK);
      stones.push_back(Location::toString(loc, start.board));
    }
  }
  // D17, P17, R16, C15, R5 and Q3 as SGF points dc, oc, qd, ce, qo and pq, listed row by row.
  EXPECT_EQ(stones, (std::vector<std::string>{"D17", "P17", "R16", "C15", "R5", "Q3"}));

  const GamePosition position = recordPosition(GAME_10, 235);
  // White moves first after the handicap stones, so with alternating turns the 235th move is
  // White's.
  EXPECT_EQ(position.hist.moveHistory.back().pla, P_WHITE);
  EXPECT_EQ(Location::toString(position.hist.moveHistory.back().loc, position.board), "O3");
}

}  // namespace
