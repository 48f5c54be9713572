// A mutex and its scoped lock, as std::mutex and std::unique_lock are, but known to clang's thread-safety analysis, so
// that the fields a mutex guards can say so in a way that the compiler checks (core/thread_annotations.h).
#pragma once

#include <condition_variable>
#include <mutex>

#include "core/thread_annotations.h"

class MutexLock;

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Prefer a MutexLock, which cannot be left held by an exception.
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds the mutex from its construction to its destruction, except between an unlock() and the next lock().
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void unlock() RELEASE() { lock_.unlock(); }
  void lock() ACQUIRE() { lock_.lock(); }

  // Releases the mutex until the condition is notified, or spuriously, and holds it again on return. The analysis
  // counts the mutex as held throughout, so the caller tests what it waits for in a loop of its own, where the analysis
  // sees that test, and not in a predicate handed to the wait.
  void wait(std::condition_variable& condition) { condition.wait(lock_); }

 private:
  std::unique_lock<std::mutex> lock_;
};
