/*
 * Gives the shared kernel template its 256-bit operations, one intrinsic or a few for each, and
 * builds the table of kernels from them.
 */
#include <immintrin.h>

#include "nn/backend/vector_kernels.h"

namespace {

struct Avx2 {
  using Vector = __m256;
  static constexpr const char* NAME = "256-bit vectors (AVX2)";
  static constexpr int LANES = SHAPE_256.lanes;
  static constexpr int NUM_REGISTERS = SHAPE_256.numRegisters;

  static Vector load(const float* source) { return _mm256_loadu_ps(source); }
  static Vector loadFirst(const float* source, int count) {
    // With a count of 3, lanes 0 to 2 pass the comparison. The others are not read and become 0,
    // so the source may end after `count` floats.
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_maskload_ps(source, mask);
  }
  static void store(float* target, Vector value) { _mm256_storeu_ps(target, value); }
  static Vector broadcast(float value) { return _mm256_set1_ps(value); }
  static Vector multiplyAdd(Vector a, Vector b, Vector c) { return _mm256_fmadd_ps(a, b, c); }
  static Vector max(Vector a, Vector b) { return _mm256_max_ps(a, b); }
  // Bit i stands for lane i. The unordered comparison also reports NaN, while -0 counts as 0.
  static unsigned nonzeroLanes(Vector a) { return _mm256_movemask_ps(_mm256_cmp_ps(a, Vector{}, _CMP_NEQ_UQ)); }
};

}  // namespace

constinit const Kernels KERNELS_256 = VectorKernels<Avx2>::table();
