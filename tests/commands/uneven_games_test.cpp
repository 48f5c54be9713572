/*
 * Checks how much extra search a side gets when handicap or komi makes a game uneven, and when a
 * player resigns. Game sets up the position and passes it on with fixed settings, so the tests
 * vary only the recent values, the previous advantage and the lead. Recent values and lead are
 * seen from White: positive ones are good for White.
 */
#include "commands/gtp/uneven_games.h"

#include <gtest/gtest.h>

#include "play/play_utils.h"

namespace {

struct Game {
  Game(int size, int handicap, float komi) : board(size, size) {
    // The stones go down before the history is cleared, so the history starts from the handicap
    // position.
    if (handicap > 0) PlayUtils::placeFixedHandicap(board, handicap);
    hist.clear(board, P_WHITE, {.whiteHandicapBonusRule = WhiteHandicapBonusRule::N, .komi = komi}, 0);
  }

  double advantage(const std::vector<double>& recent = {}, double previous = 0.0) const {
    return computeDynamicPlayoutDoublingAdvantage(board, hist, 0.045, recent, previous);
  }
  bool resigns(Player pla, const std::vector<double>& recent, double lead, double minScoreDifference = -1e10) const {
    // Needs 3 turns in a row worse than 0.9 for the player; exactly 0.9 breaks the run. The
    // default minimum is so low that it never blocks by itself.
    return shouldResign(board, hist, pla, recent, lead, {-0.9, 3, minScoreDifference});
  }

  Board board;
  BoardHistory hist;
};

TEST(UnevenGames, TheUnderdogPressesWhileItIsLosing) {
  EXPECT_EQ(Game(19, 0, 7.5).advantage(), 0.0);
  EXPECT_EQ(Game(7, 2, 0.5).advantage(), 0.0);
  EXPECT_EQ(Game(9, 2, 0.5).advantage(), 19.0 / 8);
  EXPECT_EQ(Game(19, 0, 150).advantage(), -2.75);

  Game game(19, 4, 0.5);
  EXPECT_EQ(estimateBlackHandicapAdvantage(game.hist), 47.5);
  EXPECT_EQ(game.advantage({0.0}), 2.0);
  // Before White's first move the full 2.0 applies whatever the previous value. After it the
  // previous value moves by at most an eighth: up from 1 at -0.95, unchanged at -0.7, down at
  // -0.4, and here never above 2 or below 0.
  game.hist.makeBoardMoveAssumeLegal(game.board, Location::ofString("K10", game.board), P_WHITE);
  EXPECT_EQ(game.advantage({-0.95}, 2.0), 2.0);
  EXPECT_EQ(game.advantage({-0.95}, 1.0), 1.125);
  EXPECT_EQ(game.advantage({-0.7}, 1.0), 1.0);
  EXPECT_EQ(game.advantage({-0.4}, 1.0), 0.875);
  EXPECT_EQ(game.advantage({-0.4}, 0.0), 0.0);
}

TEST(UnevenGames, ResignationNeedsARunOfLostTurns) {
  const Game game(19, 0, 7.5);
  // Only the last three values count, so the even turn before them does not matter.
  EXPECT_TRUE(game.resigns(P_BLACK, {0.0, 0.95, 0.95, 0.95}, 5));
  EXPECT_FALSE(game.resigns(P_WHITE, {0.95, 0.95, 0.95}, 5));
  EXPECT_FALSE(game.resigns(P_BLACK, {0.95, 0.95}, 5));
  EXPECT_FALSE(game.resigns(P_BLACK, {0.95, 0.9, 0.95}, 5));
  EXPECT_FALSE(game.resigns(P_BLACK, {0.95, 0.95, 0.95}, 5, 6));
  EXPECT_TRUE(game.resigns(P_WHITE, {-0.95, -0.95, -0.95}, -7, 6));
}

TEST(UnevenGames, WhiteGetsTimeToCatchUpAHandicap) {
  Game game(19, 4, 0.5);
  const Move whiteMove = {Location::ofString("K10", game.board), P_WHITE};
  // Only the length of the move history changes, not the board. With 72 moves White plays on even
  // at -300; with 73 it resigns, but only when behind by more than 59.5.
  game.hist.moveHistory.assign(72, whiteMove);
  EXPECT_FALSE(game.resigns(P_WHITE, {-1, -1, -1}, -300));
  game.hist.moveHistory.push_back(whiteMove);
  EXPECT_FALSE(game.resigns(P_WHITE, {-1, -1, -1}, -59.5));
  EXPECT_TRUE(game.resigns(P_WHITE, {-1, -1, -1}, -59.75));
}

}  // namespace
