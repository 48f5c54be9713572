#pragma once

#include <algorithm>
#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

// One value for each location of a board, walls included, indexed by Loc. It is as long as the board in play needs
// (Board::arraySize), has value semantics, and allocates only when it has to grow. Unlike std::vector, it keeps
// plain bools. Converts to std::span.
template <typename T>
class LocArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  LocArray() = default;
  explicit LocArray(int size, T value = T()) { assign(size, value); }
  LocArray(const LocArray& other) { *this = other; }
  LocArray(LocArray&& other) noexcept { *this = std::move(other); }
  ~LocArray() = default;

  LocArray& operator=(const LocArray& other) {
    if (this != &other) {
      resizeForOverwrite(other.size_);
      std::copy(other.begin(), other.end(), begin());
    }
    return *this;
  }

  LocArray& operator=(LocArray&& other) noexcept {
    std::swap(values_, other.values_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }

  void assign(int size, T value) {
    resizeForOverwrite(static_cast<unsigned>(size));
    fill(value);
  }
  void fill(T value) { std::fill(begin(), end(), value); }

  T& operator[](int loc) {
    assert(contains(loc));
    return values_[loc];
  }
  const T& operator[](int loc) const {
    assert(contains(loc));
    return values_[loc];
  }

  // Whether `loc` may be used as an index.
  bool contains(int loc) const { return static_cast<unsigned>(loc) < size_; }
  int size() const { return static_cast<int>(size_); }
  bool empty() const { return size_ == 0; }

  T* data() { return values_.get(); }
  const T* data() const { return values_.get(); }
  T* begin() { return data(); }
  const T* begin() const { return data(); }
  T* end() { return data() + size_; }
  const T* end() const { return data() + size_; }

  bool operator==(const LocArray& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  void resizeForOverwrite(unsigned size) {
    if (size > capacity_) {
      values_ = std::make_unique_for_overwrite<T[]>(size);
      capacity_ = size;
    }
    size_ = size;
  }

  std::unique_ptr<T[]> values_;
  unsigned size_ = 0;
  unsigned capacity_ = 0;
};
