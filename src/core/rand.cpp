/*
 * Seeds the generator and shapes its uniform draws into other distributions. Each way of seeding
 * ends in init(seed), which stretches the text into 17 words: 16 for the xorshift state and one
 * for the PCG state. Several distributions reject and redraw, so the number of draws per call
 * varies. Changing the order or number of draws changes what a given seed yields afterwards.
 */
#include "core/rand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "core/bsearch.h"
#include "core/clock_timer.h"
#include "core/date_time.h"
#include "core/digest.h"
#include "core/global.h"
#include "core/platform.h"

namespace {

// Keeps apart the generators that are seeded at the same moment.
std::atomic<int32_t> seedCounter = 0;

std::string addressText(const void* pointer) {
  return Global::uint64ToHexString(reinterpret_cast<uintptr_t>(pointer));
}

// FNV-1a over the four bytes of the thread's number, low byte first.
uint64_t threadHash() {
  uint64_t hash = 14695981039346656037ULL;
  for (uint32_t id = Platform::threadId(), i = 0; i < 4; i++, id >>= 8) hash = (hash ^ (id & 0xFF)) * 1099511628211ULL;
  return hash;
}

// The counter separates generators within a process; the process, host and thread separate those
// seeded elsewhere at the same time. The addresses of a stack and a heap object add what varies
// between runs.
std::string gatherEntropy() {
  const int32_t count = seedCounter++;
  const auto onHeap = std::make_unique<int32_t>();
  return Global::concat(
      std::vector{
          Global::intToString(count) + Global::uint64ToHexString(DateTime::getNow()) +
              Global::uint32ToHexString(static_cast<uint32_t>(std::clock())) +
              Global::uint64ToString(ClockTimer::nowTicks()),
          Global::intToString(Platform::processId()),
          Platform::hostName(),
          Global::uint64ToHexString(threadHash()),
          addressText(&count) + addressText(onHeap.get()),
      },
      "|");
}

// At least `count` words, none of them zero.
std::vector<uint64_t> expandSeed(const std::string& seed, size_t count) {
  // Each round hashes the same base behind a new counter: 0, 37, 74 and so on. Zero words are
  // skipped because an xorshift state of all zeros would stay zero.
  constexpr int COUNTER_STEP = 37;
  const std::string base = "|" + Global::uint64ToString(MD5::get(seed)[0]) + "|" + seed;
  std::vector<uint64_t> words;
  for (int counter = 0; words.size() < count; counter += COUNTER_STEP) {
    for (uint64_t word : Sha2::sha256WordsOfCString((Global::intToString(counter) + base).c_str())) {
      if (word != 0) words.push_back(word);
    }
  }
  return words;
}

}  // namespace

Rand::Rand(uint64_t seed) {
  init(Global::uint64ToHexString(seed));
}

void Rand::init() {
  init(Sha2::sha256Hex(gatherEntropy()));
}

void Rand::init(const std::string& seed) {
  const std::vector<uint64_t> words = expandSeed(seed, xorState_.size() + 1);
  std::copy_n(words.begin(), xorState_.size(), xorState_.begin());
  xorIdx_ = 0;
  pcgState_ = words[xorState_.size()];
  // Drops a value kept from before the seeding, which would otherwise be the first Gaussian
  // returned under the new seed.
  hasGaussian_ = false;
  storedGaussian_ = 0.0;
}

// The polar method, which yields two values at a time.
double Rand::nextGaussian() {
  if (hasGaussian_) {
    hasGaussian_ = false;
    return storedGaussian_;
  }
  while (true) {
    // A random point in the square from -1 to 1, kept only inside the unit circle and off its
    // centre, where the division by s would fail. For v1 = v2 = 0.5, s is 0.5, the multiplier
    // about 1.665 and both results about 0.833.
    const double v1 = 2.0 * nextDouble() - 1.0;
    const double v2 = 2.0 * nextDouble() - 1.0;
    const double s = v1 * v1 + v2 * v2;
    if (s <= 0.0 || s >= 1.0) continue;
    const double multiplier = std::sqrt(std::log(s) * -2.0 / s);
    storedGaussian_ = multiplier * v2;
    hasGaussian_ = true;
    return multiplier * v1;
  }
}

// Redraws instead of clamping, so values do not pile up at the ends. The bound must be above zero,
// and a small one takes many draws.
double Rand::nextGaussianTruncated(double bound) {
  double x = nextGaussian();
  while (x < -bound || x > bound) x = nextGaussian();
  return x;
}

double Rand::nextLogistic() {
  double u = nextDouble();
  while (u <= 0.0) u = nextDouble();
  // Inverts the logistic function: u = 0.75 gives log 3, about 1.10. Zero was redrawn because its
  // logarithm is infinite, and u stays below 1, so the divisor is not zero.
  return std::log(u / (1.0 - u));
}

double Rand::nextExponential() {
  // The smallest non-zero draw is 2^-53, about 1.1e-16, so the threshold rejects only zero and the
  // result stays below 37.
  double u = nextDouble();
  while (u <= 1e-17) u = nextDouble();
  return -std::log(u);
}

// Marsaglia and Tsang's method.
double Rand::nextGamma(double a) {
  // Written as a negation so that NaN is refused too.
  if (!(a > 0.0)) throw StringError("Rand::nextGamma: invalid value for a: " + Global::doubleToString(a));
  if (a <= 1.0) {
    // Small shapes are drawn at a + 1 and scaled down: for a = 0.5, a draw of shape 1.5 is
    // multiplied by the square of a uniform one.
    const double larger = nextGamma(a + 1.0);
    return std::pow(nextDouble(), 1.0 / a) * larger;
  }

  const double d = a - 1.0 / 3.0;
  const double c = (1.0 / 3.0) / std::sqrt(d);
  while (true) {
    const double x = nextGaussian();
    const double cubeRoot = x * c + 1.0;
    if (cubeRoot <= 0.0) continue;
    const double v = cubeRoot * cubeRoot * cubeRoot;
    const double u = nextDouble();
    const double xx = x * x;
    // The first test settles most candidates without a logarithm. With x = 0, v is 1 and any u
    // passes, which returns d.
    if (u < 1.0 - xx * 0.0331 * xx || u == 0.0 || std::log(u) < (std::log(v) + 1.0 - v) * d + 0.5 * xx) return v * d;
  }
}

size_t Rand::nextIndexCumulative(std::span<const double> cumWeights) {
  const double target = nextDouble(cumWeights.back());
  // The cap keeps the index inside the list. An empty list is not allowed: it has no last weight,
  // and size() - 1 would wrap around.
  return std::min(findFirstGt(cumWeights.data(), target, 0, cumWeights.size()), cumWeights.size() - 1);
}
