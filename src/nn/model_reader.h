#pragma once

#include <initializer_list>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "nn/model_desc.h"

// A stream buffer over bytes that someone else owns.
class NonCopyingStreamBuf : public std::streambuf {
 public:
  explicit NonCopyingStreamBuf(std::string_view bytes);

  size_t bytesLeft() const { return static_cast<size_t>(egptr() - gptr()); }
};

// The tokens and float blocks of a model file's content, which must outlive the reader.
class ModelReader {
 public:
  ModelReader(std::string_view content, FloatEncoding encoding)
      : buffer_(content), in_(&buffer_), encoding_(encoding) {}

  // Reads a token into each field. False if this or any earlier token was missing or malformed.
  template <typename... Fields>
  bool read(Fields&... fields) {
    return !(in_ >> ... >> fields).fail();
  }

  // Reads as many finite floats as the product of the positive `extents`, or throws a StringError that begins with the
  // layer's name. Nothing is allocated for a block that cannot fit in the rest of the content.
  std::vector<float> readFloatBlock(std::initializer_list<int> extents, const std::string& layerName);

 private:
  std::vector<float> readBinaryBlock(size_t count, const std::string& layerName);
  std::vector<float> readTextBlock(size_t count, const std::string& layerName);

  NonCopyingStreamBuf buffer_;
  std::istream in_;
  FloatEncoding encoding_;
};
