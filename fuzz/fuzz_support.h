#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "fileio/position_sample.h"

// What the targets share. A target returns normally from input that the program rejects with its own error, and
// anything else that escapes it, or any sanitizer report, is a fault.
namespace Fuzz {

inline std::string textOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Runs one step of a target, for which a rejection is a fine answer.
template <typename Step>
void rejectionAllowed(Step step) {
  try {
    step();
  } catch (const StringError&) {
  }
}

// A sample must read back from its own line as it was.
inline void requireRoundTrip(const Sgf::PositionSample& sample) {
  const std::string line = sample.toJsonLine();
  if (!Sgf::PositionSample::ofJsonLine(line).isEqualForTesting(sample, false, false)) {
    throw std::logic_error("This sample reads back differently: " + line);
  }
}

}  // namespace Fuzz
