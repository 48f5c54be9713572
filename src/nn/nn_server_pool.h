#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "nn/nn_server.h"

// Shares a fixed number of servers among any number of requesting threads.
//
// A requester that finds a server idle and nobody waiting runs its request on that server itself: with a small network,
// waking another thread and being woken by it would cost as much as the evaluation. Otherwise it joins a queue, from
// which the pool's threads take batches, oldest first, without waiting for a batch to fill.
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

  uint64_t numRowsProcessed() const { return numRowsProcessed_; }
  uint64_t numBatchesProcessed() const { return numBatchesProcessed_; }
  void clearStats();

 private:
  class Waiter;

  bool canRunBatch() const { return isServing_ && !idleServers_.empty(); }
  std::exception_ptr runOnIdleServer(std::unique_lock<std::mutex>& lock, std::span<NNRequest* const> batch,
                                     int& lastServerIdx);
  void serveQueue(int threadIdx);

  const size_t maxBatchSize_;
  std::vector<std::unique_ptr<NNServer>> servers_;
  std::vector<std::thread> threads_;
  std::atomic<uint64_t> numRowsProcessed_ = 0;
  std::atomic<uint64_t> numBatchesProcessed_ = 0;

  mutable std::mutex mutex_;  // guards what follows; never held while a batch runs
  std::condition_variable workAvailable_;
  std::condition_variable allServersIdle_;
  bool isServing_ = false;
  std::vector<int> idleServers_;
  std::deque<Waiter*> queue_;
  SymmetryChoice symmetryChoice_;
};
