#include <gtest/gtest.h>

#include "diagnostics/common/game_record_data.h"
#include "diagnostics/common/positions.h"
#include "fileio/compact_sgf.h"

namespace {

using namespace GameRecordData;

// The checks replay the records without a test of legality, and their headings speak of what happens in them.
class GameRecords : public testing::Test {
 protected:
  GameRecords() { Board::initHash(); }
};

TEST_F(GameRecords, AreLegalGamesOfTheirSizeAndLength) {
  const struct {
    const char* text;
    int size;
    size_t numMoves;
  } cases[] = {{GAME_1, 19, 217}, {GAME_2, 19, 254}, {GAME_3, 19, 333}, {GAME_4, 19, 205}, {GAME_5, 19, 41},
               {GAME_6, 11, 43},  {GAME_7, 11, 96},  {GAME_8, 11, 91},  {GAME_9, 15, 114}, {GAME_10, 19, 252}};
  for (const auto& [text, size, numMoves] : cases) {
    SCOPED_TRACE(text);
    const CompactSgf record = CompactSgf::parse(text);
    GamePosition position = recordPosition(text, 0);
    EXPECT_EQ(position.boardArea(), size * size);
    EXPECT_EQ(record.moves.size(), numMoves);
    for (const Move move : record.moves) {
      ASSERT_TRUE(move.pla == position.pla && position.isLegal(move)) << "after " << position.numMoves() << " moves";
      position.play(move);
    }
  }
}

TEST_F(GameRecords, WhiteWinsTheCloseGameByHalfAPoint) {
  const GamePosition end = recordPosition(GAME_3, 333);
  ASSERT_TRUE(end.isFinished());
  EXPECT_EQ(end.hist.finalWhiteMinusBlackScore, 0.5f);
}

TEST_F(GameRecords, TheHandicapGameHasTheMoveThatItsCheckPlays) {
  const GamePosition position = recordPosition(GAME_10, 235);
  EXPECT_EQ(position.hist.moveHistory.back().pla, P_WHITE);
  EXPECT_EQ(Location::toString(position.hist.moveHistory.back().loc, position.board), "O3");
}

}  // namespace
