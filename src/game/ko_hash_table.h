#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/hash.h"

class BoardHistory;

// An index over the ko hashes of one history, so that histories that continue it need not scan them again.
// Starts empty. The owner recomputes it after any change to the history other than further moves; between
// recomputes it is safe for concurrent use.
class KoHashTable {
 public:
  // Throws StringError for a history of more than a billion hashes.
  void recompute(const BoardHistory& history);
  int numberOfOccurrencesOfHash(Hash128 hash) const;

  // The table stands for the first size() entries of a koHashHistory that begins at this turn.
  int firstTurnIdxWithKoHistory() const { return firstTurnIdxWithKoHistory_; }
  size_t size() const { return sortedHashes_.size(); }

 private:
  static constexpr size_t NUM_BUCKETS = 1024;

  static size_t bucketOf(Hash128 hash) { return hash.hash0 % NUM_BUCKETS; }

  std::vector<Hash128> sortedHashes_;  // By bucket.
  std::array<uint32_t, NUM_BUCKETS + 1> bucketStart_{};
  int firstTurnIdxWithKoHistory_ = 0;
};
