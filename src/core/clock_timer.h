#pragma once

#include <chrono>
#include <cstdint>

// Elapsed time on the monotonic clock. Assign a fresh timer to restart it.
class ClockTimer {
 public:
  double getSeconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  // Milliseconds since the system started.
  static uint64_t nowTicks() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  }

 private:
  using Clock = std::chrono::steady_clock;

  Clock::time_point start_ = Clock::now();
};
