#pragma once

#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "core/mutex.h"

// Threads that are always joined by their owner, and whose first exception reaches that owner.
// Declare the group after everything that its threads use.
class ThreadGroup {
 public:
  // `requestStop` must make the threads end soon. It is called when one of them throws, on that thread, and when the
  // group is destroyed with threads not yet joined. It may be called repeatedly and must not throw.
  explicit ThreadGroup(std::function<void()> requestStop = [] {}) : requestStop_(std::move(requestStop)) {}
  // Stops and joins. An exception that join() has not reported is dropped.
  ~ThreadGroup();

  void spawn(std::function<void()> body);
  // Runs the body on the calling thread, treating its exception like any other member's.
  void runHere(const std::function<void()>& body);
  // Waits for all threads, then rethrows the first exception. The group can be used again afterwards.
  void join();

 private:
  void joinAll();

  std::function<void()> requestStop_;
  std::vector<std::thread> threads_;
  Mutex failureMutex_;
  std::exception_ptr firstFailure_ GUARDED_BY(failureMutex_);
};
