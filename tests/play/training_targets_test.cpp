#include "play/training_targets.h"

#include <gmock/gmock.h>

#include <cmath>

#include "core/logger.h"
#include "play/game_fixtures.h"
#include "search/search.h"
#include "search/tree_surgery.h"
#include "support/test_evaluator.h"

namespace {

using testing::FloatNear;
using testing::Pointwise;

template <typename T, typename Symbol>
std::string draw(const Board& board, const LocArray<T>& values, Symbol symbol) {
  std::string text;
  for (int x = 0; x < board.x_size; x++) text += symbol(values[Location::getLoc(x, 0, board.x_size)]);
  return text;
}

TEST(FinalTargets, ScoreTheBoardAndMarkTheSeki) {
  const struct {
    const char* row;
    Rules rules;
    float win;
    float score;
    const char* area;
    const char* ownership;
    const char* seki;
  } cases[] = {
      {"..XO.", {.komi = 3.5f}, 1.0f, 0.5f, "XXXOO", "XXXOO", "00000"},
      {"..XO.", {.komi = 0.5f}, 0.0f, -2.5f, "XXXOO", "XXXOO", "00000"},
      // A draw counts for 0.75 of a win, which is a quarter of a point.
      {".X.O.", {.taxRule = TaxRule::SEKI, .komi = 0.0f}, 0.75f, 0.25f, "XX.OO", ".X.O.", "11011"},
  };
  for (const auto& row : cases) {
    std::string rows;
    for (int y = 0; y < 3; y++) rows.append(row.row).append("/");
    const GamePosition end = positionOf(rows, row.rules);
    FinishedGameData record;
    record.drawEquivalentWinsForWhite = 0.75;
    Play::recordFinalTargets(end, record);

    const ValueTargets result = record.whiteValueTargetsByTurn.at(0);
    EXPECT_EQ(std::tuple(result.win, result.loss, result.score, result.hasLead, result.lead),
              std::tuple(row.win, 1.0f - row.win, row.score, true, row.score));
    EXPECT_EQ(draw(end.board, record.finalArea, PlayerIO::colorToChar), row.area);
    EXPECT_EQ(draw(end.board, record.finalOwnership, PlayerIO::colorToChar), row.ownership);
    EXPECT_EQ(draw(end.board, record.finalSekiPoints, [](bool seki) { return seki ? '1' : '0'; }), row.seki);
  }
}

TEST(FinalTargets, AGameWithoutResultOwnsNothing) {
  GamePosition end = positionOf("..XO./..XO./");
  end.hist.isGameFinished = end.hist.isNoResult = true;
  FinishedGameData record;
  Play::recordFinalTargets(end, record);
  const ValueTargets result = record.whiteValueTargetsByTurn.at(0);
  EXPECT_EQ(std::tuple(result.win, result.loss, result.noResult, result.hasLead), std::tuple(0.0f, 0.0f, 1.0f, false));
  EXPECT_EQ(draw(end.board, record.finalOwnership, PlayerIO::colorToChar), ".....");
  EXPECT_EQ(record.finalWhiteScoring, LocArray<float>(end.board.arraySize(), 0.0f));
}

// White is sure to win at every turn, so a turn's value surprise is minus the logarithm of its raw win rate.
TEST(Surprise, MovesWeightToTheSurprisingTurns) {
  const struct {
    PlaySettings settings;
    std::vector<float> weights;
    std::vector<double> surprises;
    std::vector<float> expected;
  } cases[] = {
      // The cheap turn claims only what exceeds 1.5 times the average of 2.
      {{.policySurpriseDataWeight = 0.6}, {1, 1, 0}, {1, 3, 5}, {0.6f, 1.0f, 0.4f}},
      {{.policySurpriseDataWeight = 0.6}, {0.5f, 0.25f, 0}, {1, 3, 5}, {0.5f, 0.25f, 0}},
      // Value surprise is capped at 1, and an average of 0.005 gets half of its share.
      {{.valueSurpriseDataWeight = 0.3}, {1, 1, 1}, {0.2, 0.6, 5}, {0.8f, 1.0f, 1.2f}},
      {{.valueSurpriseDataWeight = 0.3}, {1, 1, 1}, {0, 0.005, 0.01}, {0.85f, 1.0f, 1.15f}},
  };
  for (const auto& row : cases) {
    FinishedGameData record;
    record.targetWeightByTurn = row.weights;
    record.whiteValueTargetsByTurn.assign(4, {.win = 1.0f});
    std::vector<TurnSurprise> turns;
    for (double surprise : row.surprises) turns.push_back({surprise, {.winValue = std::exp(-surprise)}});
    Play::reweightBySurprise(record, turns, row.settings);
    EXPECT_THAT(record.targetWeightByTurn, Pointwise(FloatNear(1e-6f), row.expected));
  }
}

TEST(Surprise, ATurnIsJudgedByTheValuesThatFollowIt) {
  FinishedGameData record;
  record.startBoard = Board(5, 5);
  record.targetWeightByTurn = {1, 1};
  record.whiteValueTargetsByTurn = {{.win = 1.0f}, {.loss = 1.0f}, {.win = 1.0f}};
  const std::vector<TurnSurprise> turns(2, {.rawValues = {.winValue = 0.5, .lossValue = 0.5}});
  Play::reweightBySurprise(record, turns, {.valueSurpriseDataWeight = 1.0});

  // On 25 points each turn takes 5/7 of the weight, which leaves win rates of 39/49 and 2/7.
  const auto surprise = [](double win) { return win * std::log(2 * win) + (1 - win) * std::log(2 * (1 - win)); };
  EXPECT_NEAR(record.targetWeightByTurn[0] / record.targetWeightByTurn[1], surprise(39.0 / 49) / surprise(2.0 / 7),
              1e-5);
}

TEST(PolicyTarget, CountsAreScaledIntoSixteenBits) {
  const auto nnEval = TestEvaluator::withoutNetwork();
  const GamePosition position = positionOf(".../.../");
  Logger logger;
  for (const auto& [visits, topCount] : {std::pair(3, 10), std::pair(50, 30000)}) {
    const std::unique_ptr<Search> bot = Search::create({.maxVisits = visits}, *nnEval, "bot");
    bot->setPosition(position.pla, position.board, position.hist);
    bot->runWholeSearch(position.pla, logger);
    // As if the search had been very long.
    if (topCount == 30000) {
      SearchNode& top = *TreeSurgery::read(TreeSurgery::root(*bot)).children.front();
      NodeStats stats = TreeSurgery::read(top).stats;
      stats.weightSum = 1e6;
      TreeSurgery::setStats(top, stats);
    }
    const std::vector<PolicyTargetMove> target = Play::extractPolicyTarget(*bot, *bot->getRootNode());
    EXPECT_EQ(std::ranges::max(target, {}, &PolicyTargetMove::policyTarget).policyTarget, topCount);
  }
}

}  // namespace
