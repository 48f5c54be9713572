#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/hash.h"
#include "core/mutex_pool.h"
#include "nn/nn_output.h"

// Recent evaluations by position hash. Direct-mapped: a new result replaces whatever held its slot.
// Safe for concurrent use.
class NNCacheTable {
 public:
  // Throws StringError unless the powers are 0 to 63 and 0 to 31.
  NNCacheTable(int sizePowerOfTwo, int mutexPoolSizePowerOfTwo);
  // What the constructor allocates; the results come on top as they are stored. Throws as the constructor does.
  static uint64_t bytesUpFront(int sizePowerOfTwo, int mutexPoolSizePowerOfTwo);

  // Null on a miss.
  std::shared_ptr<NNOutput> lookup(Hash128 hash);
  // The key is the result's own nnHash.
  void store(std::shared_ptr<NNOutput> result);
  void clear();

 private:
  // Slots come into being a page at a time, so that a large table is cheap to make and to clear until it is used.
  static constexpr uint64_t PAGE_LEN = 32;
  using Page = std::array<std::shared_ptr<NNOutput>, PAGE_LEN>;

  // Validate the powers, so that the constructor and bytesUpFront size the table alike.
  static uint64_t tableMaskOf(int sizePowerOfTwo);
  static uint32_t mutexPoolMaskOf(uint64_t tableMask, int mutexPoolSizePowerOfTwo);

  std::mutex& mutexOfPage(uint64_t pageIdx);

  uint64_t tableMask_;
  uint32_t mutexPoolMask_;
  std::vector<std::unique_ptr<Page>> pages_;
  MutexPool mutexPool_;
};
