/*
 * Adds 0.001 * 0.001 to each of twelve 256-bit registers, round after round; one call returns 12 *
 * 100,000 = 1,200,000 multiply-adds.
 */
#include "multiply_adds.h"

#include <immintrin.h>

int64_t runPeakMultiplyAdds256() {
  const auto step = [factor = _mm256_set1_ps(0.001f)](__m256 sum) {
    sum = _mm256_fmadd_ps(factor, factor, sum);
    asm volatile("" : "+x"(sum));  // neither dropped nor merged with its twins
    return sum;
  };
  const __m256 sum = _mm256_setzero_ps();
  return runMultiplyAddChains(step, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum);
}
