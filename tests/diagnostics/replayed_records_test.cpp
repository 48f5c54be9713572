/*
 * Replays two complete records and checks that each is a legal game whose end agrees with what it
 * says of itself. The header facts are compared first; then the moves are played from turn 0, each
 * tested for colour and legality beforehand. The winner is checked twice, once as the record
 * states it and once as the rules code works it out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "diagnostics/common/positions.h"
#include "diagnostics/rules/whole_game_data.h"
#include "diagnostics/sgf/form_data.h"
#include "fileio/compact_sgf.h"

namespace {

// The SGF and rules checks replay these records without a test of legality, so they must be games that could be
// played, and end as their result properties say.
TEST(ReplayedRecords, AreLegalGamesThatEndAsTheyRecord) {
  Board::initHash();
  const struct {
    const char* text;
    int xSize;
    int ySize;
    size_t numMoves;
    // Signed, to match what std::ranges::count returns.
    std::ptrdiff_t numPasses;
    Player winner;
    // Negative when Black is ahead, as in the second game, which Black wins by 1.5.
    float whiteMinusBlack;
  } cases[] = {
      {SgfFormData::LONG_RECTANGULAR_GAME, 9, 17, 166, 6, P_WHITE, 32.5f},
      {WholeGameData::BASIC_GAME_RECORD, 12, 12, 104, 11, P_BLACK, -1.5f},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.text);
    const CompactSgf record = CompactSgf::parse(expected.text);
    EXPECT_EQ(record.xSize, expected.xSize);
    EXPECT_EQ(record.ySize, expected.ySize);
    EXPECT_EQ(record.moves.size(), expected.numMoves);
    EXPECT_EQ(std::ranges::count(record.moves, Board::PASS_LOC, &Move::loc), expected.numPasses);
    EXPECT_EQ(record.sgfWinner, expected.winner);

    GamePosition position = recordPosition(expected.text, 0);
    for (const Move move : record.moves) {
      // The game must not be over before its last move, or the rest of the record would be played
      // on a finished game.
      ASSERT_FALSE(position.isFinished()) << "after " << position.numMoves() << " moves";
      ASSERT_TRUE(move.pla == position.pla && position.isLegal(move)) << "after " << position.numMoves() << " moves";
      position.play(move);
    }
    ASSERT_TRUE(position.isFinished());
    EXPECT_EQ(position.hist.winner, expected.winner);
    EXPECT_EQ(position.hist.finalWhiteMinusBlackScore, expected.whiteMinusBlack);
  }
}

}  // namespace
