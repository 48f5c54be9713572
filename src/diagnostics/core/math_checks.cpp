/*
 * Checks binary search, Elo ratings and special functions against known values. The three runTests
 * functions at the end are the entry points and do not depend on each other. Most numerical
 * results go through APPROX_EQUAL, Elo ratings have an absolute tolerance of their own, and the
 * t-distribution is compared as a printed table. The first failure ends the process, so later
 * checks then do not run.
 */
#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <numbers>

#include "core/bsearch.h"
#include "core/elo.h"
#include "core/fancy_math.h"
#include "core/global.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/core/core_checks.h"
#include "diagnostics/core/core_data.h"

// A macro rather than a function, so that a failure quotes both expressions and the line of the
// call.
#define APPROX_EQUAL(x, y, tolerance) TestCommon::testApproxEqual((x), (y), (tolerance), #x, #y, __FILE__, __LINE__)

namespace {

using FancyMath::betacdf;
using FancyMath::betapdf;
using std::numbers::pi;

// One set of game results and the ratings it should give. The length of `expected` also sets the
// number of players, so a player without games still needs an entry there.
struct EloCase {
  struct Cell {
    int first;
    int second;
    WinRecord record;
  };
  std::vector<Cell> cells;
  double priorWL;
  int maxIters;
  std::vector<double> expected;
};

void checkEloCase(const EloCase& eloCase) {
  const int numPlayers = static_cast<int>(eloCase.expected.size());
  std::vector<WinRecord> winMatrix(numPlayers * numPlayers);
  // The matrix is stored row by row: with three players, the cell of players 1 and 2 has index 1 *
  // 3 + 2 = 5. Pairs that are not listed keep a default record.
  for (const auto& [first, second, record] : eloCase.cells) winMatrix[first * numPlayers + second] = record;

  // Takes the solver's progress messages, which are not checked, and keeps them out of the log.
  std::ostringstream progress;
  const std::vector<double> elos =
      ComputeElos::computeElos(winMatrix, numPlayers, eloCase.priorWL, eloCase.maxIters, 1e-5, &progress);

  // Must come before the loop, which indexes the result by player.
  TestCommon::assertThat(std::ssize(elos) == numPlayers, Global::strprintf("elos.size() == %d", numPlayers));
  for (int i = 0; i < numPlayers; i++) {
    TestCommon::assertThat(std::abs(elos[i] - eloCase.expected[i]) < 0.01,
                           Global::strprintf("approxEqual(elos[%d], %g, testTolerance)", i, eloCase.expected[i]));
  }
}

void checkContinuedFractions() {
  struct Fraction {
    double value;
    FancyMath::TermFunction numer;
    FancyMath::TermFunction denom;
    int maxTerms;
    double tolerance;
  };
  const auto one = [](int) { return 1; };
  // Each value is denom(0) + numer(1) / (denom(1) + numer(2) / (denom(2) + ...)). The rows are the
  // golden ratio, the square root of 2, e and three expansions of pi. For e the denominators run
  // 2, 1, 2, 1, 1, 4, 1, 1, 6: at n = 5 the formula gives 2 * 6 / 3 = 4. The expansions of pi
  // converge at different speeds, hence their looser tolerances.
  const Fraction fractions[] = {
      {1.618033988749895, one, one, 1000, 1e-14},
      {1.4142135623730951, one, [](int n) { return n == 0 ? 1 : 2; }, 1000, 1e-14},
      {std::exp(1.0), one, [](int n) { return n == 0 ? 2 : (n % 3 == 2 ? 2 * (n + 1) / 3 : 1); }, 1000, 1e-14},
      {pi, [](int n) { return (2 * n - 1) * (2 * n - 1); }, [](int n) { return n == 0 ? 3 : 6; }, 10000, 1e-10},
      {pi, [](int n) { return n == 1 ? 4 : (4 * n - 4) * (n - 1) - 1; }, [](int n) { return std::min(n + 2, 4); },
       10000, 1e-8},
      {pi, [](int n) { return n == 1 ? 2 : n * (n - 1); }, [](int n) { return n == 0 ? 2 : 1; }, 10000, 1e-3},
  };
  for (const auto& [value, numer, denom, maxTerms, tolerance] : fractions) {
    APPROX_EQUAL(FancyMath::evaluateContinuedFraction(numer, denom, 1e-15, maxTerms), value, tolerance);
  }
}

void checkNormToT() {
  struct Row {
    double z;
    double n;
    double expected;
  };
  constexpr Row ROWS[] = {
      {2, 2, 3.57464854186552161},     {2, 4, 2.85498285635306948},        {2, 8, 2.36638591905649642},
      {2, 16, 2.16905959247696245},    {2, 10000, 2.00025003104416443},    {4, 2, 77.20049205855787022},
      {4, 4, 18.34694064061386598},    {4, 8, 7.66893227341667760},        {4, 16, 5.37279049993877056},
      {4, 10000, 4.00170065227877014}, {8, 2, 12566858.01484839618206024}, {8, 4, 14501.91603376931016101},
      {8, 8, 197.25867566592546609},   {8, 16, 31.19831990116452403},      {8, 10000, 8.01301804270852891},
  };
  // The result approaches z as n grows: for z = 2 it falls from 3.57 at n = 2 to 2.00025 at n =
  // 10000. A tolerance of 1e-15 allows only a few units in the last place, so even reordering the
  // arithmetic in normToTApprox may fail here.
  for (const auto& [z, n, expected] : ROWS) APPROX_EQUAL(FancyMath::normToTApprox(z, n), expected, 1e-15);
}

void checkBetaPolynomials() {
  // With the second shape fixed at 1, the density is a * x^(a-1) and the distribution x^a. For a =
  // 3 and x = 0.5 that is 3 * 0.25 = 0.75 and 0.125, the middle entries of the last rows.
  constexpr double DENSITIES[3][5] = {{1, 1, 1, 1, 1}, {0, 0.5, 1, 1.5, 2}, {0, 0.1875, 0.75, 1.6875, 3}};
  constexpr double DISTRIBUTIONS[3][5] = {
      {0, 0.25, 0.5, 0.75, 1},
      {0, 0.06250000000000001, 0.25000000000000006, 0.5625, 1},
      {0, 0.01562500000000001, 0.125, 0.421875, 1},
  };
  for (int a = 1; a <= 3; a++) {
    for (int quarters = 0; quarters <= 4; quarters++) {
      APPROX_EQUAL(betapdf(quarters / 4.0, a, 1), DENSITIES[a - 1][quarters], 1e-14);
      APPROX_EQUAL(betacdf(quarters / 4.0, a, 1), DISTRIBUTIONS[a - 1][quarters], 1e-14);
    }
  }
}

void checkArcsineDistribution() {
  // The density is infinite at both ends. These are plain comparisons because testApproxEqual
  // rejects infinite values.
  testAssert(betapdf(0.0, 0.5, 0.5) >= std::numeric_limits<double>::infinity());
  testAssert(betapdf(1.0, 0.5, 0.5) >= std::numeric_limits<double>::infinity());
  for (double x : {0.1, 0.25, 0.5, 0.75, 0.9})
    APPROX_EQUAL(betapdf(x, 0.5, 0.5), 1 / pi / std::sqrt(x * (1 - x)), 1e-14);
  // Unlike the density, the distribution is finite at the ends, so they are included: asin(1) is
  // pi / 2, which gives 1.
  for (double x : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
    APPROX_EQUAL(betacdf(x, 0.5, 0.5), 2 / pi * std::asin(std::sqrt(x)), 1e-14);
  }
}

void checkHugeBetaShapes() {
  struct Row {
    double a;
    double b;
    double nearOne;
    double density;
    double distribution;
  };
  // Nearly all the mass lies close to 1. Each nearOne is about the mean a / (a + b): for 5e4 and 5
  // that is roughly 1 - 1e-4. Only there are the results far from 0 and 1.
  constexpr Row ROWS[] = {
      {5e4, 5, 1 - 1e-4, 8773.80701229644182604, 0.44041432429729233},
      {5e9, 50, 1 - 1e-8, 281620447.51994127035140991, 0.48120008730261921},
      {5e14, 500, 1 - 1e-12, 12054813431812.26562500000000000, 0.31645988794179647},
  };
  for (const auto& [a, b, nearOne, density, distribution] : ROWS) {
    // At these points the density vanishes within the tolerance, even at 1 because b is greater
    // than 1. The distribution jumps from 0 to 1 at the last.
    for (double x : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      APPROX_EQUAL(betapdf(x, a, b), 0.0, 1e-14);
      APPROX_EQUAL(betacdf(x, a, b), x == 1.0 ? 1.0 : 0.0, 1e-14);
    }
    APPROX_EQUAL(betapdf(nearOne, a, b), density, 1e-14);
    APPROX_EQUAL(betacdf(nearOne, a, b), distribution, 1e-14);
  }
}

void checkTDistribution() {
  std::ostringstream out;
  for (double degrees : {1.0, 2.0, 3.4, 12.3}) {
    out << degrees << " degrees of freedom\n";
    for (int i = 0; i <= 40; i++) {
      // Runs from -6 to 6 in 41 steps, each computed from i so that rounding errors do not add up.
      const double t = -6.0 + 0.3 * i;
      out << Global::strprintf("%.10f %.10f\n", FancyMath::tdistpdf(t, degrees), FancyMath::tdistcdf(t, degrees));
    }
  }
  TestCommon::expect("T distribution tests", out, CoreData::T_DISTRIBUTION);
}

}  // namespace

void BSearch::runTests() {
  const double arr[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const size_t len = std::size(arr);
  // Each element equals its index, so the answer can be read from the value: 3, 3.7 and 3.99 give
  // 4, but 2.99 gives 3. For i = 12 nothing is greater, and the result is len, 13.
  for (size_t i = 0; i < len; i++) {
    // A failure quotes the condition as it is written here.
    // clang-format off
    testAssert(findFirstGt(arr,(double)i,0,len) == i+1);
    testAssert(findFirstGt(arr,(double)i+0.7,0,len) == i+1);
    testAssert(findFirstGt(arr,(double)i+0.99,0,len) == i+1);
    testAssert(findFirstGt(arr,(double)i-0.01,0,len) == i);
    // clang-format on
  }
}

void ComputeElos::runTests() {
  // In the second case player 1 leads player 2 by 200 to 100, which alone would be 400 * log10(2)
  // = 120.4 points; the prior draws the gap in to 119.97, and player 0, without games, stays at 0.
  // The fourth and fifth cases share their games, and the weaker prior spreads the ratings from
  // 191 to 266.
  const EloCase cases[] = {
      {{}, 0.1, 1000, {0}},
      {{{1, 2, {200, 0}}, {2, 1, {100, 0}}}, 1, 1000, {0, 59.9833, -59.9834}},
      {{{0, 2, {0, 1}}, {1, 2, {5, 0}}, {2, 0, {0, 5}}, {2, 1, {1, 0}}}, 1, 1000, {76.5228, 76.5228, -161.285}},
      {{{1, 2, {0, 1}}, {2, 0, {5, 1}}, {2, 1, {0, 5}}}, 1, 1000, {-190.849, 190.849, 0}},
      {{{1, 2, {0, 1}}, {2, 0, {5, 1}}, {2, 1, {0, 5}}}, 0.1, 10000, {-266.471, 266.471, 0}},
      {{{1, 2, {0, 1}}, {2, 0, {7, 1}}, {2, 1, {0, 5}}}, 0.01, 10000, {-322.013, 292.742, 14.5828}},
  };
  for (const EloCase& eloCase : cases) checkEloCase(eloCase);
}

void FancyMath::runTests() {
  std::cout << "Running fancy math tests" << std::endl;
  checkContinuedFractions();
  checkNormToT();
  checkBetaPolynomials();
  checkArcsineDistribution();
  checkHugeBetaShapes();
  checkTDistribution();
}
