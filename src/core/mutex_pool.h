#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// A fixed number of mutexes shared by many more objects. Two objects may share one, so hold only one at a time.
class MutexPool {
 public:
  explicit MutexPool(uint32_t numMutexes) : mutexes_(numMutexes) {}

  // The index must be below getNumMutexes().
  std::mutex& getMutex(uint32_t index) const { return mutexes_[index]; }
  uint32_t getNumMutexes() const { return static_cast<uint32_t>(mutexes_.size()); }

 private:
  mutable std::vector<std::mutex> mutexes_;
};
