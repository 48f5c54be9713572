/*
 * Feeds finished games to a tally that splits each one between a candidate and the accepted side,
 * then checks the scores, the log and the verdict. The games end by the score of an empty board,
 * without a result, or by resignation. Each add raises the two scores by 1 in total, and
 * checkDecidedEarly and candidateWins judge by the scores gathered so far.
 */
#include "commands/training/gating_tally.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/logger.h"
#include "fileio/finished_game_data.h"
#include "search/search_params.h"

namespace {

// An unfinished game on an empty board, which the komi alone decides. The candidate has White.
FinishedGameData gameWithKomi(float komi) {
  Rules rules;
  rules.komi = komi;
  FinishedGameData game;
  game.bName = "old";
  game.wName = "new";
  game.bIdx = GatingTally::ACCEPTED_IDX;
  game.wIdx = GatingTally::CANDIDATE_IDX;
  game.endHist = BoardHistory(Board(5, 5), P_BLACK, rules, 0);
  return game;
}

class GatingTallyTest : public testing::Test {
 protected:
  GatingTallyTest() {
    // Without time stamps the log is a fixed text that can be compared whole.
    logger.setLogTime(false);
    logger.addOStream(log);
  }

  // Declared before the logger that writes to it, so it is destroyed after the logger.
  std::ostringstream log;
  Logger logger;
};

TEST_F(GatingTallyTest, SharesOutEveryKindOfResult) {
  SearchParams params;
  params.drawEquivalentWinsForWhite = 0.25;
  params.noResultUtilityForWhite = 0.75;
  GatingTally tally(params, 100);

  FinishedGameData noResult = gameWithKomi(7.5f);
  noResult.endHist.isGameFinished = true;
  noResult.endHist.isNoResult = true;
  FinishedGameData resigned = gameWithKomi(7.5f);
  resigned.endHist.setWinnerByResignation(P_BLACK);
  // The candidate has Black in this game. Indexes and names are swapped together, since the index
  // decides who gets the point and the name goes into the log.
  std::swap(resigned.bIdx, resigned.wIdx);
  std::swap(resigned.bName, resigned.wName);

  // The candidate has White in the first four games, so the draw brings it 0.25. The utility of
  // 0.75 for no result lies on a scale from -1 to 1 and becomes (0.75 + 1) / 2 = 0.875.
  const std::pair<FinishedGameData, double> candidateShares[] = {{gameWithKomi(7.5f), 1.0},
                                                                 {gameWithKomi(-2.0f), 0.0},
                                                                 {gameWithKomi(0.0f), 0.25},
                                                                 {noResult, 0.875},
                                                                 {resigned, 1.0}};
  for (const auto& [game, share] : candidateShares) {
    const double before = tally.candidateScore();
    tally.add(game, logger);
    // Exact comparison works because the shares and their sums are multiples of an eighth.
    EXPECT_EQ(tally.candidateScore() - before, share);
    EXPECT_EQ(tally.candidateScore() + tally.acceptedScore(), tally.numGamesTallied());
  }
  EXPECT_EQ(log.str(),
            ": Game 0: winner white new RE[W+7.5]\n: Game 1: winner black old RE[B+2]\n: Game 2: draw RE[0]\n"
            ": Game 3: noresult\n: Game 4: winner black new RE[B+R]\n");
}

TEST_F(GatingTallyTest, ATieIsEnoughToAcceptAndToStopEarly) {
  const struct {
    int wins;
    int losses;
    bool decidedEarly;
    bool accepted;
  } cases[] = {{0, 0, false, true}, {2, 0, false, true}, {3, 0, true, true},  {0, 3, false, false},
               {0, 4, true, false}, {3, 3, false, true}, {2, 4, false, false}};
  // Half of 6 games is 3 points, so 3 to 0 is settled. At 0 to 3 the candidate can still tie,
  // while at 0 to 4 it can reach only 2. Once all 6 are played nothing counts as early, and 0 to 0
  // is a tie that accepts.
  for (const auto& [wins, losses, decidedEarly, accepted] : cases) {
    GatingTally tally(SearchParams(), 6);
    for (int i = 0; i < wins + losses; i++) tally.add(gameWithKomi(i < wins ? 0.5f : -0.5f), logger);
    EXPECT_EQ(tally.checkDecidedEarly(logger), decidedEarly) << wins << " to " << losses;
    EXPECT_EQ(tally.candidateWins(), accepted) << wins << " to " << losses;
  }
}

}  // namespace
