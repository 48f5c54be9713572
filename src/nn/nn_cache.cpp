/*
 * Keeps evaluations in a table of lazily made pages. The low bits of a hash pick the slot, the
 * slot's page picks the mutex, and each access to a page holds that mutex. Pages whose indices
 * agree in the low bits share one.
 */
#include "nn/nn_cache.h"

#include <string>
#include <utility>

#include "core/errors.h"

namespace {

uint64_t maskOfPower(int power, int maxPower, const std::string& name) {
  if (power < 0 || power > maxPower) throw StringError("NNCacheTable: Invalid " + name + ": " + std::to_string(power));
  // Power 16 gives 65535, power 0 a mask of 0 and so one slot. A shift by 64 would be undefined,
  // hence the limit.
  return (uint64_t{1} << power) - 1;
}

}  // namespace

uint64_t NNCacheTable::tableMaskOf(int sizePowerOfTwo) {
  return maskOfPower(sizePowerOfTwo, 63, "sizePowerOfTwo");
}

uint32_t NNCacheTable::mutexPoolMaskOf(uint64_t tableMask, int mutexPoolSizePowerOfTwo) {
  // Both masks are runs of ones, so the AND takes the smaller and there are never more mutexes
  // than pages. Powers 16 and 12 give 4095 & 2047, so 2048 mutexes.
  return static_cast<uint32_t>(maskOfPower(mutexPoolSizePowerOfTwo, 31, "mutexPoolSizePowerOfTwo") &
                               (tableMask / PAGE_LEN));
}

// Each member is sized from those before it, so their order of declaration matters.
NNCacheTable::NNCacheTable(int sizePowerOfTwo, int mutexPoolSizePowerOfTwo)
    : tableMask_(tableMaskOf(sizePowerOfTwo)),
      mutexPoolMask_(mutexPoolMaskOf(tableMask_, mutexPoolSizePowerOfTwo)),
      pages_(tableMask_ / PAGE_LEN + 1),
      mutexPool_(mutexPoolMask_ + 1) {}

uint64_t NNCacheTable::bytesUpFront(int sizePowerOfTwo, int mutexPoolSizePowerOfTwo) {
  const uint64_t tableMask = tableMaskOf(sizePowerOfTwo);
  const uint64_t numMutexes = uint64_t{mutexPoolMaskOf(tableMask, mutexPoolSizePowerOfTwo)} + 1;
  return (tableMask / PAGE_LEN + 1) * sizeof(std::unique_ptr<Page>) + numMutexes * MutexPool::BYTES_PER_MUTEX;
}

std::mutex& NNCacheTable::mutexOfPage(uint64_t pageIdx) {
  return mutexPool_.getMutex(static_cast<uint32_t>(pageIdx) & mutexPoolMask_);
}

std::shared_ptr<NNOutput> NNCacheTable::lookup(Hash128 hash) {
  const uint64_t slot = hash.hash0 & tableMask_;
  const std::lock_guard lock(mutexOfPage(slot / PAGE_LEN));
  const std::unique_ptr<Page>& page = pages_[slot / PAGE_LEN];
  if (page == nullptr) return nullptr;
  const std::shared_ptr<NNOutput>& entry = (*page)[slot % PAGE_LEN];
  // Different positions can share a slot, so the whole hash must match. The returned pointer is
  // copied while the lock is still held.
  return entry != nullptr && entry->nnHash == hash ? entry : nullptr;
}

void NNCacheTable::store(std::shared_ptr<NNOutput> result) {
  const uint64_t slot = result->nnHash.hash0 & tableMask_;
  const std::lock_guard lock(mutexOfPage(slot / PAGE_LEN));
  std::unique_ptr<Page>& page = pages_[slot / PAGE_LEN];
  if (page == nullptr) page = std::make_unique<Page>();
  // The replaced entry leaves with the parameter, after the lock is released.
  (*page)[slot % PAGE_LEN].swap(result);
}

void NNCacheTable::clear() {
  // Locks page by page, so a result stored meanwhile in a page already passed survives.
  for (uint64_t pageIdx = 0; pageIdx < pages_.size(); pageIdx++) {
    std::unique_ptr<Page> removed;  // outlives the lock
    const std::lock_guard lock(mutexOfPage(pageIdx));
    removed = std::move(pages_[pageIdx]);
  }
}
