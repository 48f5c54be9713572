#include "core/worker_threads.h"

#include <algorithm>
#include <utility>

WorkerThreads::~WorkerThreads() {
  {
    const MutexLock lock(mutex_);
    isEnding_ = true;
  }
  runBegun_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerThreads::run(int numThreads, const std::function<void(int)>& body,
                        const std::function<void()>& requestStop) {
  numThreads = std::max(numThreads, 1);
  // Every thread is started before any work is handed out, so that a failure to start one leaves nothing half done.
  while (std::ssize(threads_) < numThreads - 1) {
    const auto threadIdx = static_cast<int>(threads_.size()) + 1;
    threads_.emplace_back([this, threadIdx] { work(threadIdx); });
  }
  {
    const MutexLock lock(mutex_);
    runIdx_++;
    numThreadsOfRun_ = numThreads;
    numThreadsRunning_ = numThreads - 1;
    body_ = &body;
    requestStop_ = &requestStop;
  }
  if (numThreads > 1) runBegun_.notify_all();
  runCaught(body, requestStop, 0);

  MutexLock lock(mutex_);
  while (numThreadsRunning_ != 0) lock.wait(runEnded_);
  body_ = nullptr;
  requestStop_ = nullptr;
  if (firstFailure_) std::rethrow_exception(std::exchange(firstFailure_, nullptr));
}

void WorkerThreads::work(int threadIdx) {
  uint64_t lastRunIdx = 0;
  MutexLock lock(mutex_);
  while (true) {
    // A thread that a run does not need waits for the next; the runs begun meanwhile ended without it.
    while (!isEnding_ && (runIdx_ == lastRunIdx || threadIdx >= numThreadsOfRun_)) lock.wait(runBegun_);
    if (isEnding_) return;
    lastRunIdx = runIdx_;
    const std::function<void(int)>& body = *body_;
    const std::function<void()>& requestStop = *requestStop_;
    lock.unlock();
    runCaught(body, requestStop, threadIdx);
    lock.lock();
    if (--numThreadsRunning_ == 0) runEnded_.notify_one();
  }
}

void WorkerThreads::runCaught(const std::function<void(int)>& body, const std::function<void()>& requestStop,
                              int threadIdx) {
  try {
    body(threadIdx);
  } catch (...) {
    {
      const MutexLock lock(mutex_);
      if (!firstFailure_) firstFailure_ = std::current_exception();
    }
    requestStop();
  }
}
