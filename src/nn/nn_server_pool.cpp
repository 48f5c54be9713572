#include "nn/nn_server_pool.h"

#include <algorithm>
#include <exception>
#include <utility>

// A queued request, on the stack of the thread that waits for it.
class NNServerPool::Waiter {
 public:
  explicit Waiter(NNRequest& request) : request_(request) {}

  NNRequest& request() { return request_; }

  void waitForAnswer() {
    MutexLock lock(mutex_);
    while (!isAnswered_) lock.wait(answered_);
    if (failure_) std::rethrow_exception(failure_);
  }

  void markAnswered(const std::exception_ptr& failure) {
    // Notifies under the lock: the waiter is gone as soon as it can see the flag.
    const MutexLock lock(mutex_);
    failure_ = failure;
    isAnswered_ = true;
    answered_.notify_one();
  }

 private:
  NNRequest& request_;
  Mutex mutex_;
  std::condition_variable answered_;
  bool isAnswered_ GUARDED_BY(mutex_) = false;
  std::exception_ptr failure_ GUARDED_BY(mutex_);
};

NNServerPool::NNServerPool(int maxBatchSize, SymmetryChoice symmetryChoice)
    : maxBatchSize_(maxBatchSize),
      doRandomize_(symmetryChoice.doRandomize),
      defaultSymmetry_(symmetryChoice.defaultSymmetry) {}

void NNServerPool::start(std::vector<std::unique_ptr<NNServer>> servers) {
  Slots* slots = slots_;
  if (slots == nullptr || slots->size != servers.size()) {
    auto newSlots = std::make_unique<Slots>(servers.size());
    slots = newSlots.get();
    const MutexLock lock(mutex_);
    allSlots_.push_back(std::move(newSlots));
  }
  // A requester that claims a slot now finds the pool stopped and leaves the server alone.
  for (size_t i = 0; i < servers.size(); i++) slots->slots[i].server = std::move(servers[i]);
  {
    const MutexLock lock(mutex_);
    slots_ = slots;
    isServing_ = true;
  }
  try {
    for (size_t i = 0; i < slots->size; i++) threads_.emplace_back([this, i] { serveQueue(static_cast<int>(i)); });
  } catch (...) {
    stop();
    throw;
  }
}

void NNServerPool::stop() {
  {
    MutexLock lock(mutex_);
    isServing_ = false;
    workAvailable_.notify_all();
    while (numBusy() != 0) lock.wait(allServersIdle_);
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  if (Slots* slots = slots_; slots != nullptr) {
    for (Slot& slot : slots->all()) slot.server.reset();
  }
}

void NNServerPool::serve(NNRequest& request, int& lastServerIdx) {
  NNRequest* const batch[] = {&request};
  if (queueLen_ == 0) {
    Slots* const slots = slots_;
    int slotIdx = lastServerIdx;
    if (Slot* slot = tryClaim(slots, slotIdx)) {
      // The claim comes first, so that stop() either waits for this batch or is seen here.
      if (isServing_ && slots_ == slots) {
        lastServerIdx = slotIdx;
        const std::exception_ptr failure = runClaimed(*slot, batch);
        if (failure) std::rethrow_exception(failure);
        return;
      }
      release(*slot);
    }
  }

  Waiter waiter(request);
  {
    const MutexLock lock(mutex_);
    queue_.push_back(&waiter);
    queueLen_ = queue_.size();
  }
  // Whoever releases a server after the push sees the queue; a server released before it is seen here.
  const Slots* slots = slots_;
  if (slots != nullptr && numBusy() < slots->size) workAvailable_.notify_one();
  waiter.waitForAnswer();
}

size_t NNServerPool::numBusy() const {
  const Slots* slots = slots_;
  if (slots == nullptr) return 0;
  return static_cast<size_t>(std::ranges::count_if(slots->all(), [](const Slot& slot) { return slot.isBusy.load(); }));
}

NNServerPool::Slot* NNServerPool::tryClaim(Slots* slots, int& slotIdx) {
  if (slots == nullptr || slots->size == 0) return nullptr;
  const auto size = static_cast<int>(slots->size);
  const int preferredIdx = slotIdx >= 0 && slotIdx < size ? slotIdx : 0;
  for (int i = 0; i < size; i++) {
    const int idx = (preferredIdx + i) % size;
    Slot& slot = slots->slots[idx];
    if (!slot.isBusy.load(std::memory_order_relaxed) && !slot.isBusy.exchange(true)) {
      slotIdx = idx;
      return &slot;
    }
  }
  return nullptr;
}

void NNServerPool::release(Slot& slot) {
  slot.isBusy = false;
  // Whoever queued or began to stop before the release is seen here; whoever did so after sees the server idle.
  const bool othersWait = queueLen_ > 0;
  const bool isStopping = !isServing_;
  if (!othersWait && !isStopping) return;
  // A thread that found no idle server under the mutex is asleep once the mutex is free.
  { const MutexLock lock(mutex_); }
  if (othersWait) workAvailable_.notify_one();
  if (isStopping) allServersIdle_.notify_one();
}

std::exception_ptr NNServerPool::runClaimed(Slot& slot, std::span<NNRequest* const> batch) {
  std::exception_ptr failure;
  try {
    slot.server->answer(batch, symmetryChoice());
  } catch (...) {
    failure = std::current_exception();
  }
  if (slot.server->hasNetwork() && !failure) {
    slot.numRowsProcessed.fetch_add(batch.size(), std::memory_order_relaxed);
    slot.numBatchesProcessed.fetch_add(1, std::memory_order_relaxed);
  }
  release(slot);
  return failure;
}

void NNServerPool::serveQueue(int threadIdx) {
  int slotIdx = threadIdx;
  std::vector<Waiter*> waiters;
  std::vector<NNRequest*> batch;
  while (true) {
    MutexLock lock(mutex_);
    // Under the mutex, a running pool's slots stay those of this start.
    Slot* slot = nullptr;
    while (isServing_ && (queue_.empty() || (slot = tryClaim(slots_, slotIdx)) == nullptr)) lock.wait(workAvailable_);
    if (!isServing_) return;

    waiters.clear();
    batch.clear();
    for (; !queue_.empty() && batch.size() < maxBatchSize_; queue_.pop_front()) {
      waiters.push_back(queue_.front());
      batch.push_back(&queue_.front()->request());
    }
    queueLen_ = queue_.size();
    lock.unlock();
    const std::exception_ptr failure = runClaimed(*slot, batch);
    for (Waiter* waiter : waiters) waiter->markAnswered(failure);
  }
}

SymmetryChoice NNServerPool::symmetryChoice() const {
  return {.doRandomize = doRandomize_, .defaultSymmetry = defaultSymmetry_};
}

void NNServerPool::setDoRandomize(bool doRandomize) {
  doRandomize_ = doRandomize;
}

void NNServerPool::setDefaultSymmetry(int symmetry) {
  defaultSymmetry_ = symmetry;
}

uint64_t NNServerPool::numRowsProcessed() const {
  return sumOverSlots(&Slot::numRowsProcessed);
}

uint64_t NNServerPool::numBatchesProcessed() const {
  return sumOverSlots(&Slot::numBatchesProcessed);
}

uint64_t NNServerPool::sumOverSlots(std::atomic<uint64_t> Slot::*count) const {
  const MutexLock lock(mutex_);
  uint64_t sum = 0;
  for (const auto& slots : allSlots_) {
    for (const Slot& slot : slots->all()) sum += (slot.*count).load(std::memory_order_relaxed);
  }
  return sum;
}

void NNServerPool::clearStats() {
  const MutexLock lock(mutex_);
  for (const auto& slots : allSlots_) {
    for (Slot& slot : slots->all()) {
      slot.numRowsProcessed = 0;
      slot.numBatchesProcessed = 0;
    }
  }
}
