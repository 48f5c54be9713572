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
      std::lock_guard lock(failureMutex_);
      if (!firstFailure_) firstFailure_ = std::current_exception();
    }
    requestStop_();
  }
}

void ThreadGroup::join() {
  joinAll();
  if (firstFailure_) std::rethrow_exception(std::exchange(firstFailure_, nullptr));
}

void ThreadGroup::joinAll() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}
