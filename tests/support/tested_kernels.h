#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct Kernels;

// The 512-bit kernels, built out of 256-bit vectors: they run wherever AVX2 does, and only in the tests.
extern const Kernels KERNELS_512_EMULATED;

// Kernels that the network's tests run, and their name in the tests' names.
struct TestedKernels {
  std::string name;
  const Kernels* kernels;
};

std::ostream& operator<<(std::ostream& out, const TestedKernels& tested);

// The 256-bit ones, the emulated 512-bit ones, and the real 512-bit ones where the processor has them.
std::vector<TestedKernels> testedKernels();
