// The 512-bit kernels with each vector made of two 256-bit halves, so that the tests take the 512-bit build's paths on
// any processor with AVX2. Each lane meets the same instruction, rounded the same way, as on 512-bit vectors: so these
// give the same results as those, bit for bit.

#include <immintrin.h>

#include "nn/backend/vector_kernels.h"
#include "support/tested_kernels.h"

namespace {

struct Emulated512 {
  struct Vector {
    __m256 low;
    __m256 high;

    friend Vector operator+(Vector a, Vector b) { return {_mm256_add_ps(a.low, b.low), _mm256_add_ps(a.high, b.high)}; }
    friend Vector operator-(Vector a, Vector b) { return {_mm256_sub_ps(a.low, b.low), _mm256_sub_ps(a.high, b.high)}; }
    Vector& operator+=(Vector other) { return *this = *this + other; }
  };

  static constexpr const char* NAME = "512-bit vectors emulated with 256-bit ones";
  static constexpr int LANES = SHAPE_512.lanes;
  static constexpr int NUM_REGISTERS = SHAPE_512.numRegisters;
  static constexpr int HALF = LANES / 2;
  // The kernels prefetch by the size of a vector too.
  static_assert(sizeof(Vector) == LANES * sizeof(float));

  static Vector load(const float* source) { return {_mm256_loadu_ps(source), _mm256_loadu_ps(source + HALF)}; }
  // Nothing is read beyond the first `count` floats, which a masked load of 512 bits promises too.
  static Vector loadFirst(const float* source, int count) {
    return {loadFirstOfHalf(source, count), count > HALF ? loadFirstOfHalf(source + HALF, count - HALF) : __m256{}};
  }
  static void store(float* target, Vector value) {
    _mm256_storeu_ps(target, value.low);
    _mm256_storeu_ps(target + HALF, value.high);
  }
  static Vector broadcast(float value) { return {_mm256_set1_ps(value), _mm256_set1_ps(value)}; }
  static Vector multiplyAdd(Vector a, Vector b, Vector c) {
    return {_mm256_fmadd_ps(a.low, b.low, c.low), _mm256_fmadd_ps(a.high, b.high, c.high)};
  }
  // Like the 512-bit instruction, lane by lane: the second argument where either is a NaN.
  static Vector max(Vector a, Vector b) { return {_mm256_max_ps(a.low, b.low), _mm256_max_ps(a.high, b.high)}; }
  static unsigned nonzeroLanes(Vector a) { return nonzeroLanesOfHalf(a.low) | nonzeroLanesOfHalf(a.high) << HALF; }

  static __m256 loadFirstOfHalf(const float* source, int count) {
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    return _mm256_maskload_ps(source, mask);
  }
  static unsigned nonzeroLanesOfHalf(__m256 half) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(half, __m256{}, _CMP_NEQ_UQ)));
  }
};

}  // namespace

constinit const Kernels KERNELS_512_EMULATED = VectorKernels<Emulated512>::table();
