/*
 * Checks that a freed block is handed out again and that the pool lives until its last block is
 * freed. The control block of each shared object keeps a copy of the allocator, so the survivor
 * holds the pool after the inner scope ends.
 */
#include "core/block_pool.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>

namespace {

TEST(BlockPool, UsesFreedBlocksAgainAndLastsAsLongAsTheLastOfThem) {
  struct alignas(64) Item {
    int value;
  };
  std::weak_ptr<BlockPool> watcher;
  std::shared_ptr<Item> survivor;
  {
    auto pool = std::make_shared<BlockPool>();
    watcher = pool;
    // Moved in, so that the allocator and its copies are the only owners of the pool.
    const PoolAllocator<Item> allocator(std::move(pool));
    auto first = std::allocate_shared<Item>(allocator, Item{1});
    const Item* const firstAddress = first.get();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(firstAddress) % alignof(Item), 0U);
    first.reset();
    survivor = std::allocate_shared<Item>(allocator, Item{2});
    EXPECT_EQ(survivor.get(), firstAddress);
    const auto other = std::allocate_shared<Item>(allocator, Item{3});
    EXPECT_NE(other.get(), firstAddress);
  }
  EXPECT_FALSE(watcher.expired()) << "a block outlived the allocators";
  EXPECT_EQ(survivor->value, 2);
  survivor.reset();
  EXPECT_TRUE(watcher.expired());
}

}  // namespace
