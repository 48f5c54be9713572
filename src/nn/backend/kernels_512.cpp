// The only file that is compiled with AVX-512 enabled. Nothing in it runs unless the processor has been asked first.

#include <immintrin.h>

#include "nn/backend/vector_kernels.h"

namespace {

struct Avx512 {
  using Vector = __m512;
  static constexpr const char* NAME = "512-bit vectors (AVX-512)";
  static constexpr int LANES = SHAPE_512.lanes;
  static constexpr int NUM_REGISTERS = SHAPE_512.numRegisters;

  static __mmask16 firstLanes(int count) { return static_cast<__mmask16>((1U << count) - 1); }

  static Vector load(const float* source) { return _mm512_loadu_ps(source); }
  static Vector loadFirst(const float* source, int count) { return _mm512_maskz_loadu_ps(firstLanes(count), source); }
  static void store(float* target, Vector value) { _mm512_storeu_ps(target, value); }
  static Vector broadcast(float value) { return _mm512_set1_ps(value); }
  static Vector multiplyAdd(Vector a, Vector b, Vector c) { return _mm512_fmadd_ps(a, b, c); }
  // The unmasked form draws a false warning about an uninitialised value from GCC 12.
  static Vector max(Vector a, Vector b) { return _mm512_maskz_max_ps(firstLanes(LANES), a, b); }
  static unsigned nonzeroLanes(Vector a) { return _mm512_cmp_ps_mask(a, Vector{}, _CMP_NEQ_UQ); }
};

}  // namespace

constinit const Kernels KERNELS_512 = VectorKernels<Avx512>::table();
