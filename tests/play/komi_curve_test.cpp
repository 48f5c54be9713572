/*
 * Made-up functions from komi to lead and win-loss stand in for a search, so the even komi is
 * known beforehand and the exact sequence of komis tried can be checked. Both numbers rise with
 * komi, as White gains from it, except where a test makes the lead misbehave. The later tests
 * cover the random draw of a half-point komi, the bounds and the smoothing in computeLead.
 */
#include "play/komi_curve.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "core/rand.h"
#include "game/board.h"
#include "game/rules.h"

namespace {

using PlayUtils::KomiBound;
using PlayUtils::KomiCurve;
using PlayUtils::LeadAndWinLoss;
using testing::ElementsAre;

const Rules TERRITORY{.scoringRule = ScoringRule::TERRITORY};

// Lead and win-loss cross zero at the same komi, and tanh keeps the win-loss between -1 and 1. The
// lambda captures by value because it outlives this call.
KomiCurve::Evaluate evenAt(double evenKomi) {
  return [=](float komi) { return LeadAndWinLoss{komi - evenKomi, std::tanh((komi - evenKomi) / 10.0)}; };
}

// Lists the komis in the order they were evaluated, so one evaluated twice would appear twice.
std::vector<float> komisTried(const KomiCurve::Evaluate& evaluate, float startKomi) {
  const Board board;
  std::vector<float> komis;
  KomiCurve(board, KomiBound::Normal, [&](float komi) {
    komis.push_back(komi);
    return evaluate(komi);
  }).searchKomiToEven(startKomi);
  return komis;
}

TEST(KomiCurve, FindsTheEvenKomiFromNearAndFar) {
  const Board board;
  for (double evenKomi : {6.3, 7.5, 0.0, -3.9, 55.25, -140.1}) {
    EXPECT_NEAR(KomiCurve(board, KomiBound::Normal, evenAt(evenKomi)).searchKomiToEven(7.5f), evenKomi, 0.001);
  }
}

TEST(KomiCurve, StepsByLeadThenBracketsThenBisectsWithoutRepeatingAKomi) {
  // The lead is zero at 10, but the game is even at 13.2.
  const auto misleading = [](float komi) { return LeadAndWinLoss{komi - 10.0, (komi - 13.2) / 100.0}; };
  // The lead of -30 at -20 leads to 10. The win-loss there is still negative, so offsets of 1, 2
  // and 4 follow until 14 turns positive, then 13 and 13.5 narrow the gap to half a point.
  EXPECT_THAT(komisTried(misleading, -20.0f), ElementsAre(-20, 10, 11, 12, 14, 13, 13.5));
}

TEST(KomiCurve, DistrustsALeadThatMisbehaves) {
  // At 0 the lead asks for more komi but the win-loss of 0.007 asks for less, and the win-loss
  // decides.
  const auto contradictory = [](float komi) { return LeadAndWinLoss{-50.0, (komi + 0.7) / 100.0}; };
  EXPECT_THAT(komisTried(contradictory, 0.0f), ElementsAre(0, -1, -0.5));

  // Each step is capped by the one before; then the bracket gives up at 32 points.
  const auto receding = [](float komi) { return LeadAndWinLoss{-20.0 - komi / 10.0, -0.9}; };
  std::vector<float> komis = komisTried(receding, 0.0f);
  komis.resize(10);
  EXPECT_THAT(komis, ElementsAre(0, 20, 40, 60, 61, 62, 64, 68, 76, 92));

  // The step to 20 worsens the win-loss from -0.2 to -0.6, so half of it is taken back.
  const auto worseAfterStep = [](float komi) { return LeadAndWinLoss{-20.0, komi == 0.0f ? -0.2 : -0.6}; };
  komis = komisTried(worseAfterStep, 0.0f);
  komis.resize(4);
  EXPECT_THAT(komis, ElementsAre(0, 20, 10, 11));
}

TEST(KomiCurve, DrawsHalfPointsThatAverageToTheEvenKomi) {
  const Board board;
  KomiCurve curve(board, KomiBound::Normal, evenAt(6.3));
  Rand rand("fair komi");
  double sum = 0.0;
  for (int i = 0; i < 4000; i++) {
    const float komi = curve.drawFairKomi(7.5f, rand);
    // Drawing 6.5 with probability 0.6 and 6 with 0.4 averages to 6.3.
    ASSERT_THAT(komi, testing::AnyOf(6.0f, 6.5f));
    sum += komi;
  }
  EXPECT_NEAR(sum / 4000, 6.3, 0.015);
}

TEST(KomiCurve, KeepsKomiWithinTheBound) {
  const Board board(2, 2);
  Rand rand("bound");
  EXPECT_EQ(KomiCurve(board, KomiBound::Normal, evenAt(100.0)).drawFairKomi(7.5f, rand), 42.0f);
  EXPECT_EQ(PlayUtils::clampAndRoundKomi(-100.0, board, KomiBound::Loose), -44.0f);
  EXPECT_EQ(PlayUtils::clampAndRoundKomi(-6.25, board, KomiBound::Loose), -6.5f);
}

TEST(KomiCurve, SmoothsTheLeadOnlyWhereScoresMoveInTwos) {
  const Board board;
  // Smoothing replaces a win-loss by the mean of its neighbours half a point away: (-0.6 + 0.3) /
  // 2 = -0.15 at 6 and (-0.1 + 0.9) / 2 = 0.4 at 6.5.
  const auto staircase = [](float komi) {
    const double winLoss = komi < 6.0f ? -0.6 : komi < 6.5f ? -0.1 : komi < 7.0f ? 0.3 : 0.9;
    return LeadAndWinLoss{komi - 6.0, winLoss};
  };
  const auto leadUnder = [&](const Rules& rules) {
    return KomiCurve(board, KomiBound::Loose, staircase).computeLead(rules);
  };
  // From -0.1 at 6 to 0.3 at 6.5; smoothed, from -0.15 to 0.4.
  EXPECT_FLOAT_EQ(leadUnder(TERRITORY), 7.5 - (6.0 + 0.5 * 0.1 / 0.4));
  EXPECT_FLOAT_EQ(leadUnder({.hasButton = true}), leadUnder(TERRITORY));
  EXPECT_FLOAT_EQ(leadUnder({}), 7.5 - (6.0 + 0.5 * 0.15 / 0.55));
}

}  // namespace
