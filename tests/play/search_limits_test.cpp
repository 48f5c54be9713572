/*
 * The limits for a single move are computed from the search parameters, the position, the settings
 * and the game's properties, and each test isolates one reason for changing them: a hint, a cheap
 * search, a decided game or an uneven share of playouts. Tests set the fixture's members and then
 * call compute, which reads their current state. The last test applies limits to a real search and
 * checks that the bot is unchanged afterwards.
 */
#include "play/search_limits.h"

#include <gmock/gmock.h>

#include "core/logger.h"
#include "play/game_fixtures.h"
#include "search/search.h"
#include "support/errors.h"
#include "support/test_evaluator.h"

namespace {

class SearchLimitsTest : public testing::Test {
 protected:
  // Each call draws from the same rand, so repeated calls can decide differently, and the first
  // test counts on that.
  SearchLimitsThisMove compute(const std::vector<double>& winLossValues = {}) {
    return Play::computeSearchLimits({params, position, settings, props, winLossValues, true}, rand);
  }

  SearchParams params{.maxVisits = 600};
  GamePosition position = positionOf("..../..../..../");
  PlaySettings settings;
  GameInitProperties props;
  Rand rand{"limits"};
};

TEST_F(SearchLimitsTest, AHintIsSearchedHardAndItsFollowUpIsCheapHalfAsOften) {
  settings = {.cheapSearchProb = 1.0, .cheapSearchVisits = 50};
  // The hint applies only at its turn and in the position with this hash. It also overrides the
  // cheap search, which would otherwise be certain here.
  props = {.hintTurn = 0, .hintPosHash = position.board.pos_hash, .hintLoc = locOf(position, "A1")};
  const SearchLimitsThisMove hinted = compute();
  EXPECT_EQ(hinted.hintLoc, props.hintLoc);
  // Four times the usual 600 visits.
  EXPECT_EQ(hinted.maxVisits, 2400);
  EXPECT_EQ(hinted.maxPlayouts, SearchParams::NO_VISIT_LIMIT);
  EXPECT_EQ(hinted.targetWeight, 1.0f);

  for (const char* vertex : {"B1", "B2", "C1", "C2", "D1", "D2"}) {
    position.play(locOf(position, vertex));
    int numCheap = 0;
    for (int i = 0; i < 400; i++) numCheap += compute().maxVisits == 50;
    // After one to five moves about half of the 400 searches are cheap; from the sixth on, all
    // are. The margin of 40 is four standard deviations of a fair draw.
    EXPECT_NEAR(numCheap, position.numMoves() < 6 ? 200 : 400, 40);
  }
}

TEST_F(SearchLimitsTest, ACheapSearchWithoutWeightKeepsItsTreeAndDropsTheNoise) {
  // With weight 0 the tree is kept and the root noise removed; with a positive weight it is the
  // other way round.
  for (float weight : {0.0f, 0.25f}) {
    settings = {.cheapSearchProb = 1.0, .cheapSearchVisits = 50, .cheapSearchTargetWeight = weight};
    const SearchLimitsThisMove limits = compute();
    EXPECT_EQ(std::tuple(limits.maxVisits, limits.maxPlayouts, limits.targetWeight), std::tuple(50, 50, weight));
    EXPECT_EQ(limits.removeRootNoise, weight == 0.0f);
    EXPECT_EQ(limits.clearBotBeforeSearch, weight != 0.0f);
  }
  settings.cheapSearchVisits = 601;
  EXPECT_EQ(errorOf([&] { compute(); }), "playSettings.cheapSearchVisits > maxVisits and/or maxPlayouts");
}

TEST_F(SearchLimitsTest, VisitsFallAsTheGameLooksDecided) {
  settings = {
      .reduceVisits = true, .reduceVisitsThreshold = 0.95, .reducedVisitsMin = 100, .reducedVisitsWeight = 0.5f};
  // The weakest of the last three values is 0.97, which is 0.4 of the way from 0.95 to 1. Squared,
  // that is 0.16, so the visits are 600 - 0.16 * 500 = 520 and the weight is 1 - 0.16 * 0.5 =
  // 0.92. Values that change sides or are too few reduce nothing, while a lookback of 0 reduces
  // fully.
  const struct {
    int lookback;
    std::vector<double> values;
    int64_t visits;
    float weight;
  } cases[] = {
      {3, {0.0, 0.97, 0.99, 0.98}, 520, 0.92f},
      {3, {-0.97, -0.99, -0.98}, 520, 0.92f},
      {3, {0.99, -0.99, 0.99}, 600, 1.0f},
      {3, {0.99, 0.99}, 600, 1.0f},
      {0, {}, 100, 0.5f},
  };
  for (const auto& row : cases) {
    settings.reduceVisitsThresholdLookback = row.lookback;
    EXPECT_EQ(compute(row.values).maxVisits, row.visits);
    EXPECT_FLOAT_EQ(compute(row.values).targetWeight, row.weight);
  }
}

TEST_F(SearchLimitsTest, AnAdvantageMovesPlayoutsFromOnePlayerToTheOther) {
  // One doubling splits the 1200 visits of both players two to one, so Black gets 800 and White
  // 400.
  props = {.playoutDoublingAdvantage = 1.0, .playoutDoublingAdvantagePla = P_BLACK};
  EXPECT_EQ(compute().maxVisits, 800);
  position.play(Board::PASS_LOC);
  EXPECT_EQ(compute().maxVisits, 400);
  // White's share of 6 playouts is 4, which is below the minimum of 5.
  params.maxPlayouts = 6;
  EXPECT_EQ(errorOf([&] { compute(); }), "ERROR: asymmetric playout doubling resulted in fewer than 5 playouts");
}

TEST_F(SearchLimitsTest, TheLimitsHoldForOneSearchOnly) {
  const auto nnEval = TestEvaluator::withoutNetwork();
  // Switched on beforehand, so that a setting turned off for the one search and not restored would
  // show up in the comparison of parameters.
  params.rootNoiseEnabled = true;
  params.useLcbForSelection = true;
  settings.forSelfPlay = true;
  const std::unique_ptr<Search> bot = Search::create(params, *nnEval, "bot");
  bot->setPosition(position.pla, position.board, position.hist);
  Logger logger;
  const SearchLimitsThisMove limits{.alterLimits = true,
                                    .maxVisits = 30,
                                    .maxPlayouts = 30,
                                    .clearBotBeforeSearch = true,
                                    .removeRootNoise = true,
                                    .hintLoc = locOf(position, "A1")};
  EXPECT_TRUE(position.isLegal(Play::searchWithLimits(*bot, limits, settings, logger)));
  // The count matches the limit of 30, not the 600 in the bot's own parameters.
  EXPECT_EQ(bot->getRootVisits(), 30);
  EXPECT_EQ(bot->getParams(), params);
  EXPECT_EQ(bot->getRootHintLoc(), Board::NULL_LOC);
}

}  // namespace
