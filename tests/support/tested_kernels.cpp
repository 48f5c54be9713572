/*
 * Pairs kernel sets with the names that tests print for them.
 */
#include "support/tested_kernels.h"

#include <ostream>

#include "nn/backend/nn_backend.h"

std::ostream& operator<<(std::ostream& out, const TestedKernels& tested) {
  return out << tested.name;
}

std::vector<TestedKernels> testedKernels() {
  std::vector<TestedKernels> tested{{"avx2", &NNBackend::kernelsFor(VectorWidth::BITS_256)},
                                    {"emulated16", &KERNELS_512_EMULATED}};
  // The first two entries are unconditional; kernelsFor is asked for BITS_512 only once the
  // supported widths include it.
  for (const VectorWidth width : NNBackend::supportedVectorWidths()) {
    if (width == VectorWidth::BITS_512) tested.push_back({"avx512", &NNBackend::kernelsFor(width)});
  }
  return tested;
}
