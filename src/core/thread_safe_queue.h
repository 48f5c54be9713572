#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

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
    std::unique_lock lock(mutex_);
    spaceAvailable_.wait(lock, [this] { return readOnly_ || storage_.size() < maxSize_; });
    return pushLocked(std::forward<Element>(element));
  }

  // Ignores the bound. False if the container is read-only.
  template <typename Element = T>
  bool push(Element&& element) {
    std::lock_guard lock(mutex_);
    return pushLocked(std::forward<Element>(element));
  }

  // Waits while the container is empty. False once it is both empty and read-only.
  bool waitPop(T& out) {
    std::unique_lock lock(mutex_);
    elementsAvailable_.wait(lock, [this] { return readOnly_ || storage_.size() > 0; });
    if (storage_.size() == 0) return false;
    out = storage_.pop();
    spaceAvailable_.notify_one();
    return true;
  }

  void setReadOnly() {
    std::lock_guard lock(mutex_);
    readOnly_ = true;
    spaceAvailable_.notify_all();
    elementsAvailable_.notify_all();
  }

  size_t size() const {
    std::lock_guard lock(mutex_);
    return storage_.size();
  }

 private:
  template <typename Element>
  bool pushLocked(Element&& element) {
    if (readOnly_) return false;
    storage_.push(std::forward<Element>(element));
    elementsAvailable_.notify_one();
    return true;
  }

  const size_t maxSize_;
  bool readOnly_ = false;
  Storage storage_;
  mutable std::mutex mutex_;
  std::condition_variable elementsAvailable_;
  std::condition_variable spaceAvailable_;
};

template <typename T>
class OldestFirst {
 public:
  size_t size() const { return elements_.size(); }
  void push(T element) { elements_.push_back(std::move(element)); }
  T pop() {
    T oldest = std::move(elements_.front());
    elements_.pop_front();
    return oldest;
  }

 private:
  std::deque<T> elements_;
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
