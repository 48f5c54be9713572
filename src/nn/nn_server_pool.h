#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/cache_line.h"
#include "core/mutex.h"
#include "nn/nn_server.h"

// Shares a fixed number of servers among any number of requesting threads.
//
// A requester that finds a server idle and nobody waiting runs its request on that server itself: with a small network,
// waking another thread and being woken by it would cost as much as the evaluation. Otherwise it joins a queue, from
// which the pool's threads take batches, oldest first, without waiting for a batch to fill.
//
// Claiming and releasing a server takes no lock: each server has a flag on a cache line of its own, so that requesters
// that keep to their own servers do not contend. The pool's mutex is for the queue, and for starting and stopping.
class NNServerPool {
 public:
  NNServerPool(int maxBatchSize, SymmetryChoice symmetryChoice);
  ~NNServerPool() { stop(); }

  // These three belong to one controlling thread. Stopping lets the batches in progress finish and keeps the queue.
  void start(std::vector<std::unique_ptr<NNServer>> servers);
  void stop();
  bool isStarted() const { return !threads_.empty(); }

  // Blocks until the request is answered, and throws what the server threw. `lastServerIdx` carries a requester's
  // preference from one call to the next: the memory of the server it used last is likely to be in its cache.
  void serve(NNRequest& request, int& lastServerIdx);

  SymmetryChoice symmetryChoice() const;
  void setDoRandomize(bool doRandomize);
  void setDefaultSymmetry(int symmetry);

  uint64_t numRowsProcessed() const;
  uint64_t numBatchesProcessed() const;
  void clearStats();

 private:
  class Waiter;

  // One server and whether somebody runs a batch on it. A requester claims the flag before it looks at the server. The
  // counts of what the server ran live here too, on the line that its requester writes anyway.
  struct alignas(CACHE_LINE_SIZE) Slot {
    std::atomic<bool> isBusy = false;
    std::unique_ptr<NNServer> server;
    std::atomic<uint64_t> numRowsProcessed = 0;
    std::atomic<uint64_t> numBatchesProcessed = 0;
  };
  // The slots of one start(), with as many as it had servers.
  struct Slots {
    explicit Slots(size_t size) : size(size), slots(std::make_unique<Slot[]>(size)) {}
    std::span<Slot> all() const { return {slots.get(), size}; }

    const size_t size;
    const std::unique_ptr<Slot[]> slots;
  };

  size_t numBusy() const;
  // The slot claimed, the preferred one if it is free; null if every server is busy. Sets `slotIdx` to its index.
  static Slot* tryClaim(Slots* slots, int& slotIdx);
  // Releases a claimed slot, and wakes whoever waits for a server.
  void release(Slot& slot);
  // Runs the batch on a claimed slot and releases it.
  std::exception_ptr runClaimed(Slot& slot, std::span<NNRequest* const> batch);
  void serveQueue(int threadIdx);

  // The sum of one count over the slots of every start.
  uint64_t sumOverSlots(std::atomic<uint64_t> Slot::*count) const;

  const size_t maxBatchSize_;
  std::vector<std::thread> threads_;
  std::atomic<bool> doRandomize_;
  std::atomic<int> defaultSymmetry_;

  // Requesters look at the slots without the mutex, so a start() with another number of servers leaves the earlier
  // slots in place until the pool dies. Only the controlling thread changes them, while no server runs, and adds to
  // the list under the mutex, which readers of the counts take.
  std::vector<std::unique_ptr<Slots>> allSlots_ GUARDED_BY(mutex_);
  std::atomic<Slots*> slots_ = nullptr;
  std::atomic<bool> isServing_ = false;  // written under the mutex
  std::atomic<size_t> queueLen_ = 0;     // likewise

  mutable Mutex mutex_;  // never held while a batch runs
  std::condition_variable workAvailable_;
  std::condition_variable allServersIdle_;
  std::deque<Waiter*> queue_ GUARDED_BY(mutex_);
};
