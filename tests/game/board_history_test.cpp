/*
 * Plays moves through a BoardHistory and checks what it derives from them: superko bans, recent
 * boards, scores, komi and handicap. The Game helper keeps a board and its history in step, since
 * a move has to update both. The superko test compares the stored bans with wouldRepeat, which
 * finds repeats by trying the move on a copy. The other tests use tiny positions whose results can
 * be counted by hand.
 */
#include "game/board_history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/rand.h"
#include "game/ko_hash_table.h"

namespace {

struct Game {
  Game(const Board& start, const Rules& rules) : board(start), hist(start, P_BLACK, rules, 0) {}

  // A failed ASSERT leaves only this method, so the remaining points are skipped while the calling
  // test runs on.
  void play(Player pla, const char* points) {
    for (Loc loc : Location::parseSequence(points, board)) ASSERT_TRUE(hist.makeBoardMoveTolerant(board, loc, pla));
  }

  Board board;
  BoardHistory hist;
};

// Superko by its definition: play the move and look for the result.
bool wouldRepeat(const Game& game, Loc loc, Player pla) {
  Board after = game.board;
  if (!after.playMove(loc, pla, game.hist.rules.multiStoneSuicideLegal)) return false;
  Hash128 hash = after.pos_hash;
  // Situational superko also distinguishes the side to move, which is the opponent once this move
  // is made.
  if (game.hist.rules.koRule == KoRule::SITUATIONAL) hash ^= Board::ZOBRIST_PLAYER_HASH[opponentOf(pla)];
  return std::ranges::count(game.hist.koHashHistory, hash) > 0;
}

// Returns the number of bans met. The players move in random order and ignore the bans, as game records may.
int compareBansInRandomGame(Game game, Rand& rand) {
  int numBans = 0;
  for (int attempt = 0; attempt < 400; attempt++) {
    const Player pla = rand.nextBool(0.5) ? P_BLACK : P_WHITE;
    // Draws from the whole array, not just the points, so moves the history refuses are expected
    // and skipped.
    const auto move = static_cast<Loc>(rand.nextUInt(game.board.arraySize()));
    if (!game.hist.makeBoardMoveTolerant(game.board, move, pla)) continue;
    for (Loc loc : game.board.points()) {
      // After pla has moved, the bans stand for the opponent, so that is the side to try.
      EXPECT_EQ(game.hist.superKoBanned[loc], wouldRepeat(game, loc, opponentOf(pla))) << game.hist.rules << "\n"
                                                                                       << game.board;
      numBans += game.hist.superKoBanned[loc];
    }
  }
  return numBans;
}

}  // namespace

TEST(BoardHistory, BansExactlyTheMovesThatRepeat) {
  Rand rand("superko");
  for (KoRule koRule : {KoRule::POSITIONAL, KoRule::SITUATIONAL, KoRule::SPIGHT}) {
    for (bool suicide : {false, true}) {
      const Rules rules{.koRule = koRule, .multiStoneSuicideLegal = suicide, .hasButton = suicide};
      int numBans = 0;
      // The sizes run through 2 to 4 by 1 to 4, and 24 games meet each pair twice.
      for (int game = 0; game < 24; game++)
        numBans += compareBansInRandomGame({Board(2 + game % 3, 1 + game % 4), rules}, rand);
      EXPECT_GT(numBans, 20) << rules;
    }
  }
}

TEST(BoardHistory, TreatsATableThatWasNeverComputedAsEmpty) {
  const BoardHistory hist(Board(), P_BLACK, Rules(), 0);
  const KoHashTable table;
  EXPECT_EQ(table.numberOfOccurrencesOfHash(hist.koHashHistory[0]), 0);
  // The single occurrence is the start position, found in the history itself because the table
  // counts none.
  EXPECT_EQ(hist.numberOfKoHashOccurrencesInHistory(hist.koHashHistory[0], &table), 1);
}

TEST(BoardHistory, KeepsTheRecentBoardsAndCanRestartFromOne) {
  Game game(Board(9, 1), Rules());
  game.play(P_BLACK, "A1 B1");
  // Five boards back lies before the first move, where the history answers with the empty start
  // board.
  EXPECT_TRUE(game.hist.getRecentBoard(5).isEmpty());
  game.play(P_BLACK, "C1 D1 E1 F1 G1 H1");
  for (int ago = 0; ago < 6; ago++) EXPECT_EQ(game.hist.getRecentBoard(ago).numStonesOnBoard(), 8 - ago);

  game.hist.clear(game.hist.getRecentBoard(2), P_WHITE, game.hist.rules, 0);
  for (int ago = 0; ago < 6; ago++) EXPECT_EQ(game.hist.getRecentBoard(ago).numStonesOnBoard(), 6);
}

TEST(BoardHistory, EndsEarlyOnlyWhenEveryPointIsSettled) {
  // Black owns all 10 points, so a komi of 7.5 gives -2.5. Taxing two points for the one black
  // group raises that to -0.5.
  for (const auto& [tax, score] : {std::pair(TaxRule::NONE, -2.5f), {TaxRule::ALL, -0.5f}}) {
    Game game(Board::parseBoard(5, 2, "...x./xxxxx", '/'), {.taxRule = tax});
    Game unsettled(Board::parseBoard(5, 2, "...../xxxxx", '/'), {.taxRule = tax});
    game.hist.endGameIfAllPassAlive(game.board);
    unsettled.hist.endGameIfAllPassAlive(unsettled.board);
    EXPECT_TRUE(game.hist.isScored);
    EXPECT_EQ(game.hist.finalWhiteMinusBlackScore, score);
    EXPECT_FALSE(unsettled.hist.isGameFinished);
  }
}

TEST(BoardHistory, ANewKomiChangesOnlyAScoredResult) {
  Game game(Board(2, 2), Rules());
  game.hist.endAndScoreGameNow(game.board);
  // On an empty board the score is the komi alone.
  game.hist.setKomi(-1.0f);
  EXPECT_EQ(game.hist.finalWhiteMinusBlackScore, -1.0f);
  EXPECT_EQ(game.hist.winner, P_BLACK);

  game.hist.setWinnerByResignation(P_BLACK);
  game.hist.setKomi(9.0f);
  EXPECT_EQ(game.hist.finalWhiteMinusBlackScore, 0.0f);
  EXPECT_EQ(game.hist.winner, P_BLACK);
  EXPECT_FALSE(game.hist.isScored);
}

TEST(BoardHistory, SelfKomiValuesADrawOnlyWhereOneIsPossible) {
  const auto selfKomi = [](const Rules& rules, Player pla) { return Game(Board(2, 2), rules).hist.selfKomi(pla, 1.0); };
  // The 1.0 values a draw as a full win for White, which is worth half a point. A komi of 7 can
  // draw and becomes 7.5, while 6.5 can't and stays. The button makes 6.5 drawable again, so Black
  // gets -(6.5 + 0.5) = -7.
  EXPECT_EQ(selfKomi({.komi = 7.0f}, P_WHITE), 7.5f);
  EXPECT_EQ(selfKomi({.komi = 6.5f}, P_BLACK), -6.5f);
  EXPECT_EQ(selfKomi({.hasButton = true, .komi = 6.5f}, P_BLACK), -7.0f);
}

TEST(BoardHistory, CountsLeadingBlackMovesAsHandicapUnlessWhiteMovesTwice) {
  Game game(Board(5, 5), Rules::parseRules("chinese"));
  game.hist.setAssumeMultipleStartingBlackMovesAreHandicap(true);
  game.play(P_BLACK, "A1 B1 C1");
  std::ostringstream out;
  game.hist.printBasicInfo(out, game.board);
  EXPECT_THAT(out.str(), testing::EndsWith(" 1 X1X2X3. .\n\nNext player: White\nRules: " + game.hist.rules.toJson() +
                                           "\nHandicap bonus score: 3\nB stones captured: 0\nW stones captured: 0\n"));
  // Two White moves in a row end the handicap reading, so the three black stones no longer count.
  game.play(P_WHITE, "A5 B5");
  EXPECT_EQ(game.hist.computeNumHandicapStones(), 0);
}
