/*
 * Holds rows of numbers behind a reserved 256-byte header, so that a .npy file can be written from
 * one block of memory. The constructor checks the shape and prepares the part of the header that
 * does not depend on the row count. Callers then fill rows through row(), which grows the block as
 * needed, and finish with prepareHeaderWithNumRows, which writes the header in place and returns
 * the bytes.
 */
#include "fileio/numpy_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

#include "core/errors.h"

namespace {

// The magic text, format version 1.0, and 246 as the length of the rest of the header.
constexpr std::string_view PREAMBLE{"\x93NUMPY\x01\x00\xF6\x00", 10};
// Together with the 10 bytes of the preamble this allows a prefix of 226, which leaves 29
// characters for the dimensions and the closing brackets before the final newline.
constexpr size_t MAX_DICT_PREFIX_LEN = 216;

template <typename T>
constexpr const char* DTYPE = nullptr;
template <>
constexpr const char* DTYPE<int8_t> = "|i1";
template <>
constexpr const char* DTYPE<uint8_t> = "|u1";
template <>
constexpr const char* DTYPE<int16_t> = "<i2";
template <>
constexpr const char* DTYPE<float> = "<f4";

// Gives 1 for no dimensions, so a one-dimensional array has one element a row. Negative sizes need
// their own test: after a dimension of 0 the product would be 0 and would not overflow.
uint64_t checkedProduct(std::span<const int64_t> dimensions) {
  uint64_t product = 1;
  for (const int64_t dimension : dimensions) {
    if (dimension < 0 || __builtin_mul_overflow(product, dimension, &product)) {
      throw StringError("NumpyBuffer shape overflows");
    }
  }
  return product;
}

std::string makeHeaderPrefix(const std::string& dtype) {
  const std::string dict = "{'descr':'" + dtype + "','fortran_order':False,'shape':(";
  if (dict.size() > MAX_DICT_PREFIX_LEN) {
    throw StringError("Numpy header dict is too long, datatype string is too long: " + dtype);
  }
  // Going through the string_view keeps the zero bytes inside the preamble, which a plain C string
  // would cut off.
  return std::string(PREAMBLE) + dict;
}

}  // namespace

template <typename T>
NumpyBuffer<T>::NumpyBuffer(std::vector<int64_t> shape) : NumpyBuffer(std::move(shape), DTYPE<T>) {}

template <typename T>
NumpyBuffer<T>::NumpyBuffer(std::vector<int64_t> shape, const std::string& dtype) : shape_(std::move(shape)) {
  assert(!shape_.empty());
  const uint64_t numElements = checkedProduct(shape_);
  // Bounds the byte size of header and full capacity together, although little of it is allocated
  // yet, so a shape that could not be addressed fails at once and not during a later growth.
  if (numElements > std::numeric_limits<std::ptrdiff_t>::max() / sizeof(T) - HEADER_LEN) throw std::bad_alloc();
  headerPrefix_ = makeHeaderPrefix(dtype);
  makeRoomFor(0);
}

template <typename T>
void NumpyBuffer<T>::makeRoomFor(int64_t numRows) {
  // The null test makes the constructor's call with 0 rows allocate, so the header has storage
  // even if no row is ever requested.
  if (dataIncludingHeader_ != nullptr && numRows <= numAllocatedRows_) return;
  // With a capacity of 1000, the first allocation is 64 rows; asking for row 64 needs 65 and gives
  // 128, and the doubling after 512 is cut to 1000. A jump beyond double the present size
  // allocates just what was asked for.
  const int64_t numRowsToAllocate =
      std::min(shape_.front(), std::max({numRows, 2 * numAllocatedRows_, MIN_ALLOCATED_ROWS}));
  auto grown = std::make_unique_for_overwrite<T[]>(HEADER_LEN + getActualDataLen(numRowsToAllocate));
  if (dataIncludingHeader_ != nullptr) {
    std::memcpy(grown.get(), dataIncludingHeader_.get(),
                (HEADER_LEN + getActualDataLen(numAllocatedRows_)) * sizeof(T));
  }
  dataIncludingHeader_ = std::move(grown);
  numAllocatedRows_ = numRowsToAllocate;
}

template <typename T>
std::span<T> NumpyBuffer<T>::row(int64_t index) {
  assert(0 <= index && index < shape_.front());
  makeRoomFor(index + 1);
  return {dataIncludingHeader_.get() + HEADER_LEN + getActualDataLen(index), getActualDataLen(1)};
}

template <typename T>
uint64_t NumpyBuffer<T>::getActualDataLen(int64_t numRows) const {
  return static_cast<uint64_t>(numRows) * checkedProduct(std::span(shape_).subspan(1));
}

template <typename T>
std::span<const std::byte> NumpyBuffer<T>::prepareHeaderWithNumRows(int64_t numRows) {
  assert(0 <= numRows && numRows <= shape_.front());
  makeRoomFor(numRows);
  std::string header = headerPrefix_ + std::to_string(numRows);
  for (const int64_t dimension : std::span(shape_).subspan(1)) header.append(",").append(std::to_string(dimension));
  header += ")}";
  // At most 255 characters may be used, because the last of the 256 bytes has to be the newline.
  if (header.size() >= HEADER_BYTES) throw StringError("Numpy header is too long, datatype and shape are too long");
  header.resize(HEADER_BYTES, ' ');
  header.back() = '\n';

  // Only the header area is overwritten and headerPrefix_ stays as it was, so the call can be
  // repeated with another row count. The returned span points into the buffer and does not outlast
  // its next growth.
  std::memcpy(dataIncludingHeader_.get(), header.data(), HEADER_BYTES);
  return std::as_bytes(std::span(dataIncludingHeader_.get(), HEADER_LEN + getActualDataLen(numRows)));
}

// The member functions are defined in this source file, so other files can link only against the
// element types instantiated here.
template class NumpyBuffer<int8_t>;
template class NumpyBuffer<uint8_t>;
template class NumpyBuffer<int16_t>;
template class NumpyBuffer<float>;
