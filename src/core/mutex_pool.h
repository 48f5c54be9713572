#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/cache_line.h"

// A fixed number of mutexes shared by many more objects. Two objects may share one, so hold only one at a time.
// Each mutex has a cache line of its own, so that threads holding neighbouring mutexes do not slow each other down.
class MutexPool {
  struct alignas(CACHE_LINE_SIZE) Entry {
    std::mutex mutex;
  };

 public:
  // What each mutex of the pool takes in memory.
  static constexpr size_t BYTES_PER_MUTEX = sizeof(Entry);

  explicit MutexPool(uint32_t numMutexes) : entries_(numMutexes) {}

  // The index must be below getNumMutexes().
  std::mutex& getMutex(uint32_t index) const { return entries_[index].mutex; }
  uint32_t getNumMutexes() const { return static_cast<uint32_t>(entries_.size()); }

 private:
  mutable std::vector<Entry> entries_;
};
