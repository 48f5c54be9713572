/*
 * Checks rating arithmetic against closed formulas, and the random generator by comparing numbers
 * drawn from generators with equal or different seeds.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "core/elo.h"
#include "core/rand.h"
#include "support/errors.h"

namespace {

TEST(Elo, SpreadIsThatOfTheBinomialForManyGames) {
  constexpr double NUM_GAMES = 1000;
  const WinRecord winMatrix[] = {{}, {300, 200}, {300, 200}, {}};
  // The two records hold 1000 games. At equal ratings the spread is 400 / ln 10, about 173.7,
  // divided by the root of 250, about 15.8, which gives about 11 points.
  const double expected = 400 / std::log(10.0) / std::sqrt(NUM_GAMES * 0.5 * 0.5);
  EXPECT_THAT(ComputeElos::computeApproxEloStdevs({0, 0}, winMatrix, 2, 0.0),
              testing::AllOf(testing::SizeIs(2), testing::Each(testing::DoubleNear(expected, 0.02))));
  EXPECT_NEAR(ComputeElos::probWin(400), 10.0 / 11, 1e-9);
}

TEST(Rand, SeedsFromANumberOrFromTheMachine) {
  // The text holds the same number as 16 hexadecimal digits.
  EXPECT_EQ(Rand(uint64_t{255}).nextUInt64(), Rand("00000000000000FF").nextUInt64());
  EXPECT_NE(Rand().nextUInt64(), Rand().nextUInt64());
}

TEST(Rand, RefusesAGammaShapeThatIsNotPositiveWithoutDrawing) {
  Rand rand("gamma");
  EXPECT_EQ(errorOf([&] { rand.nextGamma(0.0); }), "Rand::nextGamma: invalid value for a: 0");
  EXPECT_THROW(rand.nextGamma(std::nan("")), StringError);
  // The refused calls must not have advanced the generator, so it still gives the first number of
  // its seed.
  EXPECT_EQ(rand.nextUInt64(), Rand("gamma").nextUInt64());
}

}  // namespace
