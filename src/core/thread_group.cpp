/*
 * Runs bodies on threads and keeps the first exception under a mutex until join takes it. A
 * failure also requests a stop, so the other threads end and joining can finish.
 */
#include "core/thread_group.h"

#include <utility>

ThreadGroup::~ThreadGroup() {
  if (!threads_.empty()) requestStop_();
  joinAll();
}

void ThreadGroup::spawn(std::function<void()> body) {
  threads_.emplace_back([this, body = std::move(body)] { runHere(body); });
}

void ThreadGroup::runHere(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    {
      const MutexLock lock(failureMutex_);
      if (!firstFailure_) firstFailure_ = std::current_exception();
    }
    // Called after the lock is released, so the callback does not run under failureMutex_.
    requestStop_();
  }
}

void ThreadGroup::join() {
  joinAll();
  std::exception_ptr failure;
  {
    const MutexLock lock(failureMutex_);
    // Leaves null behind, so a later join does not report this failure again.
    failure = std::exchange(firstFailure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void ThreadGroup::joinAll() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}
