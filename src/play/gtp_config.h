// Writes a complete, commented configuration for the gtp engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules.h"

namespace GtpConfig {

// Limits at or above these are no limits, and are written as commented-out examples.
constexpr int64_t NO_COUNT_LIMIT = int64_t{1} << 50;
constexpr double NO_TIME_LIMIT = 1e20;

struct Settings {
  Rules rules = {};  // The komi is not written.
  int64_t maxVisits = NO_COUNT_LIMIT;
  int64_t maxPlayouts = NO_COUNT_LIMIT;
  double maxTime = NO_TIME_LIMIT;
  double maxPonderTime = -1.0;       // Zero or less turns pondering off.
  std::vector<int> deviceIdxs = {};  // Only their number is written.
  int nnCacheSizePowerOfTwo = 20;
  int nnMutexPoolSizePowerOfTwo = 16;
  int numSearchThreads = 6;
};

std::string makeConfig(const Settings& settings);

}  // namespace GtpConfig
