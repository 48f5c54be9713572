#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

// Blocks of one size, each kept once freed for the next allocation of that size rather than given back. Where many
// threads free at once what other threads allocated, the allocator's own locks make that slow; a pool that one lock
// already serialises needs none. What was freed stays in the pool until the pool goes, so it holds as many blocks as
// were ever in use at once. Not safe for concurrent use.
class BlockPool {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() {
    while (FreeBlock* block = freeBlocks_) {
      freeBlocks_ = block->next;
      ::operator delete(block, std::align_val_t(alignment_));
    }
  }

  // The first request fixes the size of the pool's blocks. Others go straight to the allocator.
  void* allocate(size_t size, size_t alignment) {
    if (blockSize_ == 0 && size >= sizeof(FreeBlock) && alignment >= alignof(FreeBlock)) {
      blockSize_ = size;
      alignment_ = alignment;
    }
    if (isPooled(size, alignment) && freeBlocks_ != nullptr) return std::exchange(freeBlocks_, freeBlocks_->next);
    return ::operator new(size, std::align_val_t(alignment));
  }

  void deallocate(void* block, size_t size, size_t alignment) noexcept {
    if (!isPooled(size, alignment)) return ::operator delete(block, std::align_val_t(alignment));
    freeBlocks_ = new (block) FreeBlock{freeBlocks_};
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  bool isPooled(size_t size, size_t alignment) const { return size == blockSize_ && alignment == alignment_; }

  FreeBlock* freeBlocks_ = nullptr;
  size_t blockSize_ = 0;
  size_t alignment_ = 0;
};

// Allocates from a pool that it owns jointly with its copies, so that a block may outlive whoever made it.
template <typename T>
class PoolAllocator {
 public:
  using value_type = T;

  explicit PoolAllocator(std::shared_ptr<BlockPool> pool) : pool_(std::move(pool)) {}
  template <typename U>
  explicit(false) PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool_) {}

  T* allocate(size_t n) {
    if (n > SIZE_MAX / BYTES_EACH) throw std::bad_array_new_length();
    return static_cast<T*>(pool_->allocate(n * BYTES_EACH, alignof(T)));
  }
  void deallocate(T* block, size_t n) noexcept { pool_->deallocate(block, n * BYTES_EACH, alignof(T)); }

  template <typename U>
  bool operator==(const PoolAllocator<U>& other) const {
    return pool_ == other.pool_;
  }

 private:
  template <typename U>
  friend class PoolAllocator;

  // A map allocates arrays of pointers with this too.
  static constexpr size_t BYTES_EACH = sizeof(T);  // NOLINT(bugprone-sizeof-expression)

  std::shared_ptr<BlockPool> pool_;
};
