#pragma once

#include <array>
#include <cstdint>

// What the self-checks of the numerical modules expect.
namespace CoreData {

extern const std::array<uint32_t, 24> FIRST_DRAWS;
extern const char* const DIGESTS;
extern const char* const DRAWS;
extern const char* const GAMMA_DRAWS;
extern const char* const INFINITE_GAMMA_DRAWS;
extern const char* const MOMENTS;
extern const char* const T_DISTRIBUTION;

}  // namespace CoreData
