#pragma once

#include <cstdint>

// One core's most floating-point work: twelve independent chains of fused multiply-adds in registers, enough to keep
// every multiply-add unit busy. Each returns how many multiply-adds it did.

constexpr int FLOATS_PER_256_BITS = 8;
constexpr int FLOATS_PER_512_BITS = 16;

int64_t runPeakMultiplyAdds256();

// Only where the processor has 512-bit vectors (NNBackend::supportedVectorWidths), since it is built for them.
int64_t runPeakMultiplyAdds512();

// Runs one chain of multiply-adds for each of the sums, `step` being one multiply-add, and returns how many it did.
// The sums are separate arguments because the compiler would keep an array in memory, which halves the speed. Each
// caller passes a lambda of its own, so that code built for one width never stands in for another's.
template <typename Step, typename... Sums>
int64_t runMultiplyAddChains(Step step, Sums... sums) {
  constexpr int NUM_ROUNDS = 100'000;
  for (int round = 0; round < NUM_ROUNDS; round++) ((sums = step(sums)), ...);
  return int64_t{NUM_ROUNDS} * sizeof...(sums);
}
