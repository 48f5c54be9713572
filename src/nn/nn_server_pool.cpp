#include "nn/nn_server_pool.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <utility>

// A queued request, on the stack of the thread that waits for it.
class NNServerPool::Waiter {
 public:
  explicit Waiter(NNRequest& request) : request_(request) {}

  NNRequest& request() { return request_; }

  void waitForAnswer() {
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [this] { return isAnswered_; });
    if (failure_) std::rethrow_exception(failure_);
  }

  void markAnswered(const std::exception_ptr& failure) {
    // Notifies under the lock: the waiter is gone as soon as it can see the flag.
    const std::lock_guard lock(mutex_);
    failure_ = failure;
    isAnswered_ = true;
    answered_.notify_one();
  }

 private:
  NNRequest& request_;
  std::mutex mutex_;
  std::condition_variable answered_;
  bool isAnswered_ = false;
  std::exception_ptr failure_;
};

NNServerPool::NNServerPool(int maxBatchSize, SymmetryChoice symmetryChoice)
    : maxBatchSize_(maxBatchSize), symmetryChoice_(symmetryChoice) {}

void NNServerPool::start(std::vector<std::unique_ptr<NNServer>> servers) {
  const int numServers = static_cast<int>(servers.size());
  {
    const std::lock_guard lock(mutex_);
    idleServers_.resize(numServers);
    std::iota(idleServers_.begin(), idleServers_.end(), 0);
    servers_ = std::move(servers);
    isServing_ = true;
  }
  try {
    for (int i = 0; i < numServers; i++) threads_.emplace_back([this, i] { serveQueue(i); });
  } catch (...) {
    stop();
    throw;
  }
}

void NNServerPool::stop() {
  {
    std::unique_lock lock(mutex_);
    isServing_ = false;
    workAvailable_.notify_all();
    allServersIdle_.wait(lock, [this] { return idleServers_.size() == servers_.size(); });
    idleServers_.clear();
    servers_.clear();
  }
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void NNServerPool::serve(NNRequest& request, int& lastServerIdx) {
  std::unique_lock lock(mutex_);
  if (!queue_.empty() || !canRunBatch()) {
    // Nobody needs waking: every server is busy or already called for, and whoever frees one looks at the queue.
    Waiter waiter(request);
    queue_.push_back(&waiter);
    lock.unlock();
    waiter.waitForAnswer();
    return;
  }

  NNRequest* const batch[] = {&request};
  const std::exception_ptr failure = runOnIdleServer(lock, batch, lastServerIdx);
  const bool othersWait = !queue_.empty();
  lock.unlock();
  if (othersWait) workAvailable_.notify_one();
  if (failure) std::rethrow_exception(failure);
}

// Releases the lock while the batch runs.
std::exception_ptr NNServerPool::runOnIdleServer(std::unique_lock<std::mutex>& lock, std::span<NNRequest* const> batch,
                                                 int& lastServerIdx) {
  auto chosen = std::ranges::find(idleServers_, lastServerIdx);
  if (chosen == idleServers_.end()) --chosen;
  lastServerIdx = *chosen;
  idleServers_.erase(chosen);
  NNServer& server = *servers_[lastServerIdx];
  const SymmetryChoice choice = symmetryChoice_;
  lock.unlock();

  std::exception_ptr failure;
  try {
    server.answer(batch, choice);
  } catch (...) {
    failure = std::current_exception();
  }

  lock.lock();
  if (server.hasNetwork() && !failure) {
    numRowsProcessed_ += batch.size();
    numBatchesProcessed_++;
  }
  idleServers_.push_back(lastServerIdx);
  if (!isServing_) allServersIdle_.notify_one();
  return failure;
}

void NNServerPool::serveQueue(int threadIdx) {
  int lastServerIdx = threadIdx;
  std::vector<Waiter*> waiters;
  std::vector<NNRequest*> batch;
  while (true) {
    std::unique_lock lock(mutex_);
    workAvailable_.wait(lock, [this] { return !isServing_ || (!queue_.empty() && canRunBatch()); });
    if (!isServing_) return;

    waiters.clear();
    batch.clear();
    for (; !queue_.empty() && batch.size() < maxBatchSize_; queue_.pop_front()) {
      waiters.push_back(queue_.front());
      batch.push_back(&queue_.front()->request());
    }
    const std::exception_ptr failure = runOnIdleServer(lock, batch, lastServerIdx);
    lock.unlock();
    for (Waiter* waiter : waiters) waiter->markAnswered(failure);
  }
}

SymmetryChoice NNServerPool::symmetryChoice() const {
  const std::lock_guard lock(mutex_);
  return symmetryChoice_;
}

void NNServerPool::setDoRandomize(bool doRandomize) {
  const std::lock_guard lock(mutex_);
  symmetryChoice_.doRandomize = doRandomize;
}

void NNServerPool::setDefaultSymmetry(int symmetry) {
  const std::lock_guard lock(mutex_);
  symmetryChoice_.defaultSymmetry = symmetry;
}

void NNServerPool::clearStats() {
  numRowsProcessed_ = 0;
  numBatchesProcessed_ = 0;
}
