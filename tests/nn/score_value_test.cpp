/*
 * Compares the score value lookup with slow calculations written out here. A score is centred,
 * scaled by the square root of the board area and bent by an arctangent into the range -1 to 1,
 * and the expected value averages this over a normal distribution. The lookup needs initTables
 * first, and the tables may be freed only when no thread reads them. The remaining tests cover the
 * table's edges, the derivative and inverse, and the half-point effect of draws.
 */
#include "nn/score_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/rand.h"
#include "core/thread_group.h"

namespace {

using ScoreValue::expectedWhiteScoreValue;

// The smoothed value on a 100x100 board, computed afresh.
double smoothedValue(double mean, double stdev) {
  double sum = 0.0;
  double totalWeight = 0.0;
  // The taps lie a tenth of a deviation apart, out to five deviations on either side. Dividing by
  // the summed weights makes up for the cut tails, and with a deviation of 0 each tap gives the
  // plain value of the mean.
  for (int tap = -50; tap <= 50; tap++) {
    const double weight = std::exp(-0.5 * (tap / 10.0) * (tap / 10.0));
    sum += weight * std::atan((mean + stdev * tap / 10.0) / 100.0) * 2.0 / std::numbers::pi;
    totalWeight += weight;
  }
  return sum / totalWeight;
}

// Bilinear between the half-integer means and the whole deviations.
double interpolatedValue(double mean, double stdev) {
  // The mean 2.2 lies between 1.5 and 2.5: floor(1.7) + 0.5 = 1.5, leaving a fraction of 0.7.
  // Using floor keeps this right for negative means too.
  const double lowMean = std::floor(mean - 0.5) + 0.5;
  const double lowStdev = std::floor(stdev);
  const auto atMean = [&](double m) {
    return std::lerp(smoothedValue(m, lowStdev), smoothedValue(m, lowStdev + 1), stdev - lowStdev);
  };
  return std::lerp(atMean(lowMean), atMean(lowMean + 1), mean - lowMean);
}

TEST(ScoreValue, ThreadsThatFillTheTableTogetherReadTheSmoothedValues) {
  const Board board(9, 16);
  constexpr double CENTER = 3.0;
  constexpr double SCALE = 0.75;
  // Converts points on this board to the units of the 100x100 table. The root of 9 * 16 is 12, so
  // a mean of 12 becomes (12 - 3) * 100 / 9 = 100.
  constexpr double TO_TABLE = 100.0 / (12.0 * SCALE);
  ScoreValue::initTables();
  ThreadGroup threads;
  for (int i = 0; i < 4; i++) {
    threads.spawn([&] {
      Rand rand("the same points in every thread");
      for (int n = 0; n < 400; n++) {
        // Alternates between points near the centre and points spread over most of the table. At
        // 850 the scaled values stay below 9500, inside the edges that the next test checks.
        const double range = n % 2 == 0 ? 8.0 : 850.0;
        const double mean = rand.nextDouble(-range, range);
        const double stdev = rand.nextDouble(range);
        ASSERT_NEAR(expectedWhiteScoreValue(mean, stdev, CENTER, SCALE, board),
                    interpolatedValue((mean - CENTER) * TO_TABLE, stdev * TO_TABLE), 1e-12);
      }
    });
  }
  threads.join();

  const double remembered = expectedWhiteScoreValue(5.0, 7.0, CENTER, SCALE, board);
  // The threads have been joined, so nobody reads the tables any more. The value computed again
  // must be equal to the last bit.
  ScoreValue::freeTables();
  ScoreValue::initTables();
  EXPECT_EQ(expectedWhiteScoreValue(5.0, 7.0, CENTER, SCALE, board), remembered);
}

TEST(ScoreValue, WhatLiesBeyondTheTableCountsAsItsEdge) {
  const Board board(100, 100);
  const auto lookUp = [&](double mean, double stdev) { return expectedWhiteScoreValue(mean, stdev, 0.0, 1.0, board); };
  for (double huge : {10070.0, 1e12, 1e300, std::numeric_limits<double>::infinity()}) {
    // The edges are not symmetric: means stop at 10058.5 above and -10060.5 below, deviations at
    // 10059 and 0. Infinity is cut off in the same way, whereas NaN must come through as NaN.
    EXPECT_NEAR(lookUp(huge, 3.0), smoothedValue(10058.5, 3.0), 1e-12);
    EXPECT_NEAR(lookUp(-huge, huge), smoothedValue(-10060.5, 10059.0), 1e-12);
    EXPECT_NEAR(lookUp(huge, huge), smoothedValue(10058.5, 10059.0), 1e-12);
    EXPECT_NEAR(lookUp(20.5, -huge), smoothedValue(20.5, 0.0), 1e-12);
  }
  EXPECT_TRUE(std::isnan(lookUp(std::nan(""), 1.0)));
  EXPECT_TRUE(std::isnan(lookUp(1.0, std::nan(""))));
}

TEST(ScoreValue, DerivativeAndInverseFitTheValue) {
  const Board board(19, 19);
  const auto value = [&](double score) { return ScoreValue::valueOfScore(score, 4.0, 2.0, board); };
  const auto inverse = [&](double v) { return ScoreValue::approxWhiteScoreOfScoreValueSmooth(v, 4.0, 2.0, board); };
  // The scale is 2 times the root of 361, or 38 points, so 38 above the centre gives atan(1) * 2 /
  // pi = 0.5.
  EXPECT_DOUBLE_EQ(value(4.0 + 38.0), 0.5);
  for (double score : {-90.0, 4.0, 17.5}) {
    EXPECT_NEAR(inverse(value(score)), score, 1e-9);
    EXPECT_NEAR(ScoreValue::valueDerivative(score, 4.0, 2.0, board), (value(score + 1e-4) - value(score - 1e-4)) / 2e-4,
                1e-9);
  }
  // The tangent has no finite value here, so the inverse stops at a million scales, 1e6 * 38
  // points from the centre.
  EXPECT_EQ(inverse(1.0), 4.0 + 38e6);
  EXPECT_EQ(inverse(-1.0), 4.0 - 38e6);
}

TEST(ScoreValue, DrawsMatterOnlyForWholeScores) {
  // A whole score is split into 3.5 and 2.5, giving (12.25 + 6.25) / 2 = 9.25. A half-integer
  // score cannot be a draw and is simply squared.
  EXPECT_EQ(ScoreValue::squaredScoreWithDrawFraction(3.0, 0.5), 9.25);
  EXPECT_EQ(ScoreValue::squaredScoreWithDrawFraction(3.5, 0.2), 12.25);
  const Board board(9, 9);
  // A draw value of 0.75 moves the score by 0.75 - 0.5 = 0.25, but only when the komi makes a draw
  // possible.
  EXPECT_EQ(ScoreValue::drawAdjustedScore(2.0, 0.75, BoardHistory(board, P_BLACK, Rules{.komi = 7.0f}, 0)), 2.25);
  EXPECT_EQ(ScoreValue::drawAdjustedScore(2.5, 0.75, BoardHistory(board, P_BLACK, Rules{.komi = 7.5f}, 0)), 2.5);
}

}  // namespace
