/*
 * Compares a setting's need with the machine's limits, memory before threads, and throws at the
 * first that falls short. A need equal to its limit passes.
 */
#include "core/setting_need.h"

#include "core/errors.h"
#include "core/global.h"
#include "core/platform.h"

namespace {

// Rounded to one decimal: 1610612736 bytes become "1.5 GiB".
std::string gibibytes(uint64_t bytes) {
  return Global::strprintf("%.1f GiB", static_cast<double>(bytes) / static_cast<double>(uint64_t{1} << 30));
}

}  // namespace

MachineLimits MachineLimits::ofThisMachine() {
  return {.memoryBytes = Platform::physicalMemoryBytes(), .maxThreads = Platform::maxThreads()};
}

void requireMachineFits(const SettingNeed& need, const MachineLimits& limits) {
  // An unreadable limit is the largest value, which no need can exceed.
  if (need.memoryBytes > limits.memoryBytes) {
    throw StringError(need.setting + " needs " + gibibytes(need.memoryBytes) + " of memory, but this machine has " +
                      gibibytes(limits.memoryBytes));
  }
  if (need.threads > limits.maxThreads) {
    throw StringError(need.setting + " needs " + std::to_string(need.threads) +
                      " threads, but this system allows at most " + std::to_string(limits.maxThreads));
  }
}
