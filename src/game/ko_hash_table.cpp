#include "game/ko_hash_table.h"

#include <algorithm>
#include <numeric>

#include "core/errors.h"
#include "game/board_history.h"

void KoHashTable::recompute(const BoardHistory& history) {
  constexpr size_t MAX_HASHES = 1000000000;
  const std::vector<Hash128>& hashes = history.koHashHistory;
  if (hashes.size() > MAX_HASHES) throw StringError("Board history length longer than 1000000000, not supported");

  // A counting sort: each entry of bucketStart_ begins at the end of its bucket and moves down as the bucket fills.
  sortedHashes_.resize(hashes.size());
  bucketStart_.fill(0);
  for (Hash128 hash : hashes) bucketStart_[bucketOf(hash)]++;
  std::partial_sum(bucketStart_.begin(), bucketStart_.end(), bucketStart_.begin());
  for (Hash128 hash : hashes) sortedHashes_[--bucketStart_[bucketOf(hash)]] = hash;
  firstTurnIdxWithKoHistory_ = history.firstTurnIdxWithKoHistory;
}

int KoHashTable::numberOfOccurrencesOfHash(Hash128 hash) const {
  const size_t bucket = bucketOf(hash);
  const auto first = sortedHashes_.begin();
  return static_cast<int>(std::count(first + bucketStart_[bucket], first + bucketStart_[bucket + 1], hash));
}
