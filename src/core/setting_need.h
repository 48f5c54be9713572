#pragma once

#include <cstdint>
#include <string>

// What the machine offers one process.
struct MachineLimits {
  uint64_t memoryBytes;
  // Threads at once under the tightest of the system's limits, those already running included.
  uint64_t maxThreads;

  // As the operating system reports them now.
  static MachineLimits ofThisMachine();
};

// What a setting makes the program allocate or start before it does any work.
struct SettingNeed {
  // The key and its value, such as "numAnalysisThreads = 16384".
  std::string setting;
  uint64_t memoryBytes = 0;
  uint64_t threads = 0;
};

// Throws StringError naming the setting and what it needs when the machine has less, so that a setting that cannot
// work fails at once instead of half-way, with some of its work done.
void requireMachineFits(const SettingNeed& need, const MachineLimits& limits = MachineLimits::ofThisMachine());
