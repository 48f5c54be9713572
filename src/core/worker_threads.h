#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "core/mutex.h"

// Threads kept from one run to the next, which spares starting and ending them each time: for short runs on many
// threads that takes longer than the work on some of them. They sleep between runs. One thread at a time may call
// run(), and the object must outlive none of the threads' work.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  // Wakes the threads to end, and joins them.
  ~WorkerThreads();

  // Calls `body` with each index from 0 to numThreads - 1 at once, 0 on the calling thread, and returns once every call
  // has; fewer than one thread counts as one. When a call throws, `requestStop`, which must make the others end soon
  // and must not throw, is called on its thread; the first exception is rethrown at the end. Throws std::system_error,
  // having run nothing, if a thread cannot be started.
  void run(int numThreads, const std::function<void(int)>& body, const std::function<void()>& requestStop);

 private:
  void work(int threadIdx);
  // Makes one call of a run; a failure is kept if it is the run's first, and the others are asked to stop.
  void runCaught(const std::function<void(int)>& body, const std::function<void()>& requestStop, int threadIdx);

  Mutex mutex_;
  std::condition_variable runBegun_;
  std::condition_variable runEnded_;
  uint64_t runIdx_ GUARDED_BY(mutex_) = 0;  // of the latest run
  int numThreadsOfRun_ GUARDED_BY(mutex_) = 0;
  int numThreadsRunning_ GUARDED_BY(mutex_) = 0;  // of the others than the caller
  const std::function<void(int)>* body_ GUARDED_BY(mutex_) = nullptr;
  const std::function<void()>* requestStop_ GUARDED_BY(mutex_) = nullptr;
  std::exception_ptr firstFailure_ GUARDED_BY(mutex_);
  bool isEnding_ GUARDED_BY(mutex_) = false;

  std::vector<std::thread> threads_;  // the thread of index i + 1 at i
};
