#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// An array of fixed shape with room for a NumPy (.npy 1.0) header in front, so that the two are written as one block.
// The first dimension is a capacity: a file holds only the rows that were used. Errors are StringErrors.
//
// T is int8_t, uint8_t, int16_t or float. Elements start out uninitialised. Room for rows is made as they are first
// asked for, doubling, so that a large capacity costs nothing until it is used.
template <typename T>
class NumpyBuffer {
 public:
  static constexpr size_t HEADER_BYTES = 256;

  explicit NumpyBuffer(std::vector<int64_t> shape);
  NumpyBuffer(std::vector<int64_t> shape, const std::string& dtype);

  // Moves the rows when it makes room, so a span of an earlier call may no longer be used.
  std::span<T> row(int64_t index);

  // The number of elements in `numRows` rows.
  uint64_t getActualDataLen(int64_t numRows) const;

  // Completes the header for `numRows` rows and returns the bytes of the .npy file: the header, then those rows.
  std::span<const std::byte> prepareHeaderWithNumRows(int64_t numRows);

 private:
  static_assert(std::endian::native == std::endian::little, "the type strings promise little-endian elements");
  static constexpr size_t HEADER_LEN = HEADER_BYTES / sizeof(T);
  static constexpr int64_t MIN_ALLOCATED_ROWS = 64;

  void makeRoomFor(int64_t numRows);

  std::vector<int64_t> shape_;
  // The header up to the opening parenthesis of the shape.
  std::string headerPrefix_;
  int64_t numAllocatedRows_ = 0;
  std::unique_ptr<T[]> dataIncludingHeader_;
};
