#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/cache_line.h"
#include "core/hash.h"
#include "core/spin_lock.h"
#include "game/board.h"
#include "game/types.h"

// By how much searching changed the network's utility, summed over the nodes whose moves share a local situation.
// Playouts through nearby nodes update different entries at once, so each has a cache line of its own.
struct alignas(CACHE_LINE_SIZE) SubtreeValueBiasEntry {
  SpinLock entryLock;  // guards the two sums
  double deltaUtilitySum = 0.0;
  double weightSum = 0.0;
};

// The entry of each local situation: a player's move, the move before it, the 5x5 points around it with their ataris,
// and the simple-ko point.
class SubtreeValueBiasTable {
 public:
  // Shards only spread the locking, so no more are made than can be of use.
  explicit SubtreeValueBiasTable(int numShards);

  // Creates the entry if need be. prevBoard is the board before pla plays prevMoveLoc. Safe for concurrent use.
  std::shared_ptr<SubtreeValueBiasEntry> get(Player pla, Loc parentPrevMoveLoc, Loc prevMoveLoc,
                                             const Board& prevBoard);

  // Drops the entries that nobody else holds. Not while any other thread uses the table.
  void clearUnusedSynchronous();

 private:
  // The other word chooses the shard.
  struct KeyHasher {
    size_t operator()(Hash128 key) const noexcept { return key.hash1; }
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<Hash128, std::shared_ptr<SubtreeValueBiasEntry>, KeyHasher> entries;
  };

  std::vector<Shard> shards_;
};
