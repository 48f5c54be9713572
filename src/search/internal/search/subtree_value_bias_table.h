#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/block_pool.h"
#include "core/cache_line.h"
#include "core/hash.h"
#include "core/mutex.h"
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
  // The same for one shard, which no other thread may use meanwhile. Threads may clear different shards at once.
  void clearUnusedInShard(size_t shardIdx);
  size_t numShards() const { return shards_.size(); }
  size_t numEntries() const;

 private:
  // The other word chooses the shard.
  struct KeyHasher {
    size_t operator()(Hash128 key) const noexcept { return key.hash1; }
  };
  using EntryMap = std::unordered_map<Hash128, std::shared_ptr<SubtreeValueBiasEntry>, KeyHasher, std::equal_to<>,
                                      PoolAllocator<std::pair<const Hash128, std::shared_ptr<SubtreeValueBiasEntry>>>>;
  // Every search may drop thousands of entries and make as many, on all its threads at once. Each shard keeps the
  // memory of its own, under its mutex.
  struct Shard {
    mutable Mutex mutex;
    std::shared_ptr<BlockPool> entryPool GUARDED_BY(mutex) = std::make_shared<BlockPool>();
    EntryMap entries GUARDED_BY(mutex){EntryMap::allocator_type(std::make_shared<BlockPool>())};
  };

  std::vector<Shard> shards_;
};
