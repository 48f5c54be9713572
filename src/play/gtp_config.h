// Writes a complete, commented configuration for the gtp engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules.h"
#include "search/search_params.h"

namespace GtpConfig {

// A limit that is no limit is written as a commented-out example.
struct Settings {
  Rules rules = {};  // The komi is not written.
  int64_t maxVisits = SearchParams::NO_VISIT_LIMIT;
  int64_t maxPlayouts = SearchParams::NO_VISIT_LIMIT;
  double maxTime = SearchParams::NO_TIME_LIMIT;
  double maxPonderTime = -1.0;       // Zero or less turns pondering off.
  std::vector<int> deviceIdxs = {};  // Only their number is written.
  int nnCacheSizePowerOfTwo = 20;
  int nnMutexPoolSizePowerOfTwo = 16;
  int numSearchThreads = 6;
};

std::string makeConfig(const Settings& settings);

}  // namespace GtpConfig
