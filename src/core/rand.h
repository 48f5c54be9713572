#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "core/hash.h"

// The program's only source of random numbers: the sum of a PCG32 and an xorshift1024* generator.
// A seed text fixes every draw to the bit, and stored hashes and self-checks depend on that.
// Not safe for concurrent use: every thread owns its own.
class Rand {
 public:
  // Seeded from the machine, differently each time.
  Rand() { init(); }
  explicit Rand(const std::string& seed) { init(seed); }
  explicit Rand(uint64_t seed);

  void init();
  void init(const std::string& seed);

  uint32_t nextUInt();
  // Uniform in [0, n), for n of at least 1.
  uint32_t nextUInt(uint32_t n) {
    return uniformBelow(n, [this] { return nextUInt(); });
  }
  int32_t nextInt() { return static_cast<int32_t>(nextUInt()); }
  // Both ends included.
  int nextInt(int min, int max) { return min + static_cast<int>(nextUInt(max - min + 1)); }
  uint64_t nextUInt64() {
    const uint64_t low = nextUInt();
    const uint64_t high = nextUInt();
    return high << 32 | low;
  }
  uint64_t nextUInt64(uint64_t n) {
    return uniformBelow(n, [this] { return nextUInt64(); });
  }

  // Uniform in [0, 1), [0, max) and [min, max).
  double nextDouble() { return static_cast<double>(nextUInt64() & ((1ULL << 53) - 1)) * 0x1p-53; }
  double nextDouble(double max) { return nextDouble() * max; }
  double nextDouble(double min, double max) { return nextDouble() * (max - min) + min; }
  bool nextBool(double probability) { return nextDouble() < probability; }
  // Like nextBool, but draws nothing for a probability of 0, so a feature that is off leaves later draws as they were.
  bool maybe(double probability) { return probability > 0.0 && nextBool(probability); }

  // A copy of a uniformly drawn element. The list must not be empty.
  template <typename List>
  auto nextOneOf(const List& choices) {
    return choices[nextUInt(static_cast<uint32_t>(choices.size()))];
  }
  template <typename List>
  void shuffle(List& list) {
    for (size_t n = list.size(); n > 1; n--) std::swap(list[n - 1], list[nextUInt(static_cast<uint32_t>(n))]);
  }

  double nextGaussian();
  // Within [-bound, bound].
  double nextGaussianTruncated(double bound);
  double nextLogistic();
  double nextExponential();
  // With shape a and scale 1. Throws StringError unless a > 0.
  double nextGamma(double a);
  // An index drawn in proportion to the increments of the cumulative weights, whose last must be positive.
  size_t nextIndexCumulative(std::span<const double> cumWeights);

  // The self-checks, which live in diagnostics/.
  static void runTests();
  static void runHashTests();

 private:
  template <typename Unsigned, typename Draw>
  static Unsigned uniformBelow(Unsigned n, Draw draw) {
    while (true) {
      const Unsigned x = draw();
      const Unsigned remainder = x % n;
      // The incomplete last block of n values would favour the small results.
      if (x - remainder <= std::numeric_limits<Unsigned>::max() - (n - 1)) return remainder;
    }
  }

  std::array<uint64_t, 16> xorState_;
  size_t xorIdx_;
  uint64_t pcgState_;
  bool hasGaussian_;
  double storedGaussian_;
};

inline uint32_t Rand::nextUInt() {
  pcgState_ = Hash::basicLCong(pcgState_);
  const uint32_t pcg =
      std::rotr(static_cast<uint32_t>(((pcgState_ >> 18) ^ pcgState_) >> 27), static_cast<int>(pcgState_ >> 59));

  const uint64_t s0 = xorState_[xorIdx_];
  xorIdx_ = (xorIdx_ + 1) % xorState_.size();
  const uint64_t s1 = xorState_[xorIdx_] ^ (xorState_[xorIdx_] << 31);
  xorState_[xorIdx_] = s1 ^ s0 ^ (s1 >> 11) ^ (s0 >> 30);
  return pcg + static_cast<uint32_t>((xorState_[xorIdx_] * 1181783497276652981ULL) >> 32);
}
