/*
 * Checks that the random generator and the digests reproduce fixed results. Each helper that draws
 * makes its own Rand from a fixed seed, so helpers do not affect one another, but within a helper
 * all draws share one generator and their order matters. Most results are gathered as text in a
 * stream and compared with CoreData in one go. A deliberate change to the generator therefore
 * means new expected texts.
 */
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <numeric>

#include "core/digest.h"
#include "core/global.h"
#include "core/platform.h"
#include "core/rand.h"
#include "diagnostics/common/test_common.h"
#include "diagnostics/core/core_data.h"

namespace {

using Limits = std::numeric_limits<double>;

constexpr char PANGRAM[] = "The quick brown fox jumps over the lazy dog.";

// Calls `draw` `count` times, one result to a line. Every call advances the generator that the
// callable refers to, so the count also affects what is drawn afterwards.
template <typename Draw>
void printDraws(std::ostream& out, const std::string& heading, Draw draw, int count = 16) {
  out << heading << "\n";
  for (int i = 0; i < count; i++) out << draw() << "\n";
}

void checkFirstDraws() {
  Rand rand("abc");
  for (size_t i = 0; i < CoreData::FIRST_DRAWS.size(); i++) {
    const uint32_t drawn = rand.nextUInt();
    // Stops at the first wrong word, printing its index, then the drawn and the expected value in
    // hexadecimal.
    if (drawn == CoreData::FIRST_DRAWS[i]) continue;
    std::cout << i << "\n"
              << Global::uint32ToHexString(drawn) << "\n"
              << Global::uint32ToHexString(CoreData::FIRST_DRAWS[i]) << "\n";
    Global::fatalError("Rand generated unexpected values");
  }
}

void checkPangramDigests() {
  const auto hash = MD5::get(PANGRAM);
  // MD5 reads its words with the lowest byte first, so the usual hexadecimal form of this digest
  // starts with e4d909c2.
  testAssert(hash[0] == 0xC209D9E4);
  testAssert(hash[1] == 0x1CFBD090);
  testAssert(hash[2] == 0xADFF68A0);
  testAssert(hash[3] == 0xD0CB22DF);

  const std::string sha = Sha2::sha256HexOfCString(PANGRAM);
  if (sha != "ef537f25c895bfa782526529a9b63d97aa631564d5d789c2b765448c8635fb6c") {
    std::cout << sha << "\nSHA2 generated unexpected hash" << std::endl;
    Platform::exitAtOnce(1);
  }
}

void checkGrowingDigests() {
  std::ostringstream out;
  for (const auto digest : {Sha2::sha256HexOfCString, Sha2::sha512HexOfCString}) {
    std::string text;
    // The text is hashed before it grows, so the lengths are 0, 37, 74 and so on up to 333. They
    // cross the block sizes of both digests, 64 and 128 bytes, and 111 bytes with padding fill one
    // SHA-512 block exactly.
    for (char letter = 'a'; letter <= 'j'; letter++) {
      out << text << "\n" << digest(text.c_str()) << "\n";
      text.append(37, letter);
    }
  }
  TestCommon::expect("hash test", out, CoreData::DIGESTS);
}

void checkDraws() {
  Rand rand("abc");
  std::ostringstream out;
  // Each list continues where the one before it stopped. Adding, removing or moving a list changes
  // all the numbers after it.
  printDraws(out, "rand.nextUInt()", [&] { return rand.nextUInt(); });
  printDraws(out, "rand.nextUInt(27)", [&] { return rand.nextUInt(27); });
  printDraws(out, "rand.nextInt()", [&] { return rand.nextInt(); });
  printDraws(out, "rand.nextInt(-8,8)", [&] { return rand.nextInt(-8, 8); });
  printDraws(out, "rand.nextUInt64()", [&] { return rand.nextUInt64(); });
  // The bound is 2^40 - 1, which does not fit in 32 bits.
  printDraws(out, "rand.nextUInt64(0xFFffffFFFFULL)",
             [&] { return Global::uint64ToHexString(rand.nextUInt64(0xFFffffFFFFULL)); });
  printDraws(out, "rand.nextDouble()", [&] { return rand.nextDouble(); });
  printDraws(out, "rand.nextDouble(12)", [&] { return rand.nextDouble(12); });
  printDraws(out, "rand.nextDouble(-100,100)", [&] { return rand.nextDouble(-100, 100); });
  printDraws(out, "rand.nextGaussian()", [&] { return rand.nextGaussian(); });
  printDraws(out, "rand.nextLogistic()", [&] { return rand.nextLogistic(); });
  TestCommon::expect("Rand tests", out, CoreData::DRAWS);
}

void checkWeightedDraws() {
  Rand rand("nextIndexCumulative tests");
  std::array<double, 5> cumWeights = {1, 4, 2.5, 0.5, 2};
  // The sampler takes running totals, not weights: 1, 4, 2.5, 0.5, 2 becomes 1, 5, 7.5, 8, 10. In
  // 10000 draws the indices should then come up about 1000, 4000, 2500, 500 and 2000 times, close
  // to the exact counts expected below.
  std::partial_sum(cumWeights.begin(), cumWeights.end(), cumWeights.begin());
  std::array<int, 5> counts{};
  for (int i = 0; i < 10000; i++) {
    const int r = static_cast<int>(rand.nextIndexCumulative(cumWeights));
    testAssert(r >= 0 && r < 5);
    counts[r]++;
  }
  std::ostringstream out;
  for (int count : counts) out << count << "\n";
  TestCommon::expect("nextIndexCumulative tests", out, "1014\n3923\n2469\n525\n2069");
}

void checkGammaDraws() {
  Rand rand("def");
  std::ostringstream out;
  // The name is passed apart from the shape because the heading has to match the stored text
  // exactly, as in "tinySubnormal".
  const auto printGamma = [&](const std::string& name, double shape, int count = 16) {
    const auto draw = [&] { return rand.nextGamma(shape); };
    printDraws(out, "rand.nextGamma(" + name + ")", draw, count);
  };

  // These lines record how the math library treats extreme arguments. If they differ, the cause
  // lies there and not in the sampler.
  out << "pow(0.5,1e300) " << std::pow(0.5, 1e300) << "\n";
  out << Global::strprintf("tinySubnormal %.10g\n", Limits::denorm_min());
  out << Global::strprintf("tinyNormal %.10g\n", Limits::min());
  out << Global::strprintf("maxDouble %.10g\n", Limits::max());
  out << Global::strprintf("log(tinySubnormal) %.10g\n", std::log(Limits::denorm_min()));
  out << Global::strprintf("log(tinyNormal) %.10g\n", std::log(Limits::min()));
  printGamma("tinySubnormal", Limits::denorm_min());
  printGamma("tinyNormal", Limits::min());
  // The heading and the number come from the same literal. The shapes lie on both sides of 1, one
  // of them just above it.
  for (const char* shape : {"0.001", "0.1", "1", "1.0000000000001", "4", "100"})
    printGamma(shape, Global::stringToDouble(shape));
  printGamma("1e308", 1e308, 8);
  printGamma("maxDouble", Limits::max(), 8);
  TestCommon::expect("Gamma tests", out, CoreData::GAMMA_DRAWS);

  // The stream is empty again after the match above, but the generator carries on, so these draws
  // also depend on the number of gamma draws before them.
  out << "pow(0.5,inf) " << std::pow(0.5, Limits::infinity()) << "\n";
  out << "pow(1.0,inf) " << std::pow(1.0, Limits::infinity()) << "\n";
  out << "log(0) " << std::log(0.0) << "\n";
  printGamma("inf", Limits::infinity(), 8);
  TestCommon::expect("Gamma tests", out, CoreData::INFINITE_GAMMA_DRAWS);
}

struct Moments {
  double mean;
  double variance;
  double skew;
  double excessKurtosis;

  std::string toString() const {
    return Global::strprintf("Mean %f Variance %f Skew %f ExcessKurt %f", mean, variance, skew, excessKurtosis);
  }
};

// Estimates the moments from the averages of x, x^2, x^3 and x^4, so the draws need not be stored.
Moments sampleMoments(const std::function<double()>& draw) {
  constexpr int NUM_DRAWS = 200000;
  std::array<double, 4> powers{};
  for (int i = 0; i < NUM_DRAWS; i++) {
    const double x = draw();
    powers = {powers[0] + x, powers[1] + x * x, powers[2] + x * x * x, powers[3] + x * x * x * x};
  }
  for (double& sum : powers) sum /= NUM_DRAWS;

  // Turns the averages into moments about the mean. For a uniform draw they tend to 1/2, 1/3, 1/4
  // and 1/5: the variance is 1/3 - 1/4 = 1/12, the third moment is 0, and the fourth is 0.0125,
  // which gives 0.0125 * 144 - 3 = -1.2. Subtracting 3 makes the normal distribution 0.
  const auto [m, m2, m3, m4] = powers;
  const double v = m2 - m * m;
  return {m, v, (m3 - 3 * m * v - m * m * m) / std::sqrt(v * v * v),
          (m4 - 4 * m * m3 + 6 * m * m * m2 - 3 * m * m * m * m) / (v * v) - 3};
}

void checkMoments() {
  Rand rand("test");
  std::ostringstream out;
  // Prints the sample above the theoretical values for a reader to compare. The check itself is
  // that the whole text, names included, equals the stored one.
  const auto print = [&](const char* name, const Moments& expected, const std::function<double()>& draw) {
    out << name << " sample: " << sampleMoments(draw).toString() << "\n";
    out << name << " expected: " << expected.toString() << "\n";
  };
  const auto printGamma = [&](const char* name, double a) {
    // With unit scale the mean and the variance both equal the shape. For a = 4 the row is 4, 4, 1
    // and 1.5.
    print(name, {a, a, 2 / std::sqrt(a), 6 / a}, [&] { return rand.nextGamma(a); });
  };

  print("Uniform", {0.5, 1.0 / 12, 0, -1.2}, [&] { return rand.nextDouble(); });
  print("Gaussian", {0, 1, 0, 0}, [&] { return rand.nextGaussian(); });
  print("Logistic", {0, std::numbers::pi * std::numbers::pi / 3, 0, 1.2}, [&] { return rand.nextLogistic(); });
  print("Exponential", {1, 1, 2, 6}, [&] { return rand.nextExponential(); });
  printGamma("Gamma(0.05)", 0.05);
  printGamma("Gamma(0,5)", 0.5);
  printGamma("Gamma(1.01)", 1.01);
  printGamma("Gamma(4.0)", 4.0);
  TestCommon::expect("Rand moment tests", out, CoreData::MOMENTS);
}

}  // namespace

void Rand::runHashTests() {
  // Runs before the other checks, so that a wrong integer stream is reported as such and not as a
  // mismatch in the draws derived from it.
  checkFirstDraws();
  checkPangramDigests();
  checkGrowingDigests();
}

void Rand::runTests() {
  std::cout << "Running rng and hash tests" << std::endl;
  runHashTests();
  checkDraws();
  checkWeightedDraws();
  checkGammaDraws();
  checkMoments();
}
