#pragma once

#include <immintrin.h>

#include <cstdint>

// Runs independent chains of AVX2 multiply-adds in registers, one for each argument, and returns how many it did. The
// sums are separate arguments because the compiler would keep an array in memory, which halves the speed.
template <typename... Sums>
int64_t runMultiplyAdds(Sums... sums) {
  constexpr int NUM_ROUNDS = 100'000;
  const auto step = [factor = _mm256_set1_ps(0.001f)](__m256 sum) {
    sum = _mm256_fmadd_ps(factor, factor, sum);
    asm volatile("" : "+x"(sum));  // neither dropped nor merged with its twins
    return sum;
  };
  for (int round = 0; round < NUM_ROUNDS; round++) ((sums = step(sums)), ...);
  return int64_t{NUM_ROUNDS} * sizeof...(sums);
}

// The most that one core can do: twelve chains, enough to keep every multiply-add unit busy.
inline int64_t runPeakMultiplyAdds() {
  const __m256 sum = _mm256_setzero_ps();
  return runMultiplyAdds(sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum);
}
