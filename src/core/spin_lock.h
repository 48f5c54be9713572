#pragma once

#include <atomic>
#include <thread>

// A one-byte lock for a few instructions' work. A waiter yields, since the holder may have lost its core.
class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire)) {
      for (int spins = 0; held_.load(std::memory_order_relaxed); spins++) {
        if (spins >= SPINS_BEFORE_YIELDING) std::this_thread::yield();
      }
    }
  }

  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  static constexpr int SPINS_BEFORE_YIELDING = 100;

  std::atomic<bool> held_ = false;
};
