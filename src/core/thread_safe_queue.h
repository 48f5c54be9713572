#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "core/mutex.h"

// Hands elements from producer threads to consumer threads, in the order that Storage gives them up.
// Producers finish with setReadOnly; consumers then drain what is left and stop at the first failed pop.
// A refused element is not moved from.
template <typename T, typename Storage>
class ThreadSafeContainer {
 public:
  using value_type = T;

  static constexpr size_t UNBOUNDED = std::numeric_limits<int>::max();

  explicit ThreadSafeContainer(size_t maxSize = UNBOUNDED) : maxSize_(maxSize) {}

  // Waits while the container is full. False if it is or becomes read-only.
  template <typename Element = T>
  bool waitPush(Element&& element) {
    MutexLock lock(mutex_);
    while (!readOnly_ && storage_.size() >= maxSize_) lock.wait(spaceAvailable_);
    return pushLocked(std::forward<Element>(element));
  }

  // Ignores the bound. False if the container is read-only.
  template <typename Element = T>
  bool push(Element&& element) {
    const MutexLock lock(mutex_);
    return pushLocked(std::forward<Element>(element));
  }

  // Waits while the container is empty. False once it is both empty and read-only.
  bool waitPop(T& out) {
    MutexLock lock(mutex_);
    while (!readOnly_ && storage_.size() == 0) lock.wait(elementsAvailable_);
    if (storage_.size() == 0) return false;
    // Producers wait only on a full container, so only a pop from exactly full needs to wake them.
    if (storage_.size() == maxSize_) spaceAvailable_.notify_all();
    out = storage_.pop();
    return true;
  }

  void setReadOnly() {
    const MutexLock lock(mutex_);
    readOnly_ = true;
    spaceAvailable_.notify_all();
    elementsAvailable_.notify_all();
  }

  size_t size() const {
    const MutexLock lock(mutex_);
    return storage_.size();
  }

 private:
  // Consumers wait only on an empty container, so only the first element needs to wake them.
  template <typename Element>
  bool pushLocked(Element&& element) REQUIRES(mutex_) {
    if (readOnly_) return false;
    storage_.push(std::forward<Element>(element));
    if (storage_.size() == 1) elementsAvailable_.notify_all();
    return true;
  }

  const size_t maxSize_;
  mutable Mutex mutex_;
  bool readOnly_ GUARDED_BY(mutex_) = false;
  Storage storage_ GUARDED_BY(mutex_);
  std::condition_variable elementsAvailable_;
  std::condition_variable spaceAvailable_;
};

// One array with a moving head. The dead slots before it are dropped once they outnumber the live ones, so both ends
// cost amortised constant time.
template <typename T>
class OldestFirst {
 public:
  size_t size() const { return elements_.size() - headIdx_; }
  void push(T element) { elements_.push_back(std::move(element)); }
  T pop() {
    T oldest = std::move(elements_[headIdx_++]);
    if (headIdx_ > elements_.size() / 2) {
      elements_.erase(elements_.begin(), elements_.begin() + static_cast<std::ptrdiff_t>(headIdx_));
      headIdx_ = 0;
    }
    return oldest;
  }

 private:
  size_t headIdx_ = 0;
  std::vector<T> elements_;
};

template <typename T>
class GreatestFirst {
 public:
  size_t size() const { return heap_.size(); }
  void push(T element) {
    heap_.push_back(std::move(element));
    std::push_heap(heap_.begin(), heap_.end());
  }
  T pop() {
    std::pop_heap(heap_.begin(), heap_.end());
    T greatest = std::move(heap_.back());
    heap_.pop_back();
    return greatest;
  }

 private:
  std::vector<T> heap_;
};

template <typename T>
using ThreadSafeQueue = ThreadSafeContainer<T, OldestFirst<T>>;

template <typename Key, typename Value>
using ThreadSafePriorityQueue = ThreadSafeContainer<std::pair<Key, Value>, GreatestFirst<std::pair<Key, Value>>>;
