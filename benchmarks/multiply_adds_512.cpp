// Built for 512-bit vectors: run it only where the processor has them.

#include <immintrin.h>

#include "multiply_adds.h"

int64_t runPeakMultiplyAdds512() {
  const auto step = [factor = _mm512_set1_ps(0.001f)](__m512 sum) {
    sum = _mm512_fmadd_ps(factor, factor, sum);
    asm volatile("" : "+v"(sum));  // neither dropped nor merged with its twins
    return sum;
  };
  const __m512 sum = _mm512_setzero_ps();
  return runMultiplyAddChains(step, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum, sum);
}
