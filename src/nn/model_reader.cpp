/*
 * Turns the bytes of a model file into checked weights. A stream buffer laid over the caller's
 * bytes feeds an istream, so token reads and raw block reads advance one shared position.
 * readFloatBlock multiplies the extents into a count and hands it to the binary or the text path;
 * both compare the count with the bytes left before allocating, and reject values that are not
 * finite.
 */
#include "nn/model_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/errors.h"

namespace {

constexpr int MAX_CHARS_BEFORE_BINARY_BLOCK = 100;

static_assert(std::endian::native == std::endian::little, "binary blocks are read straight into floats");

void checkFiniteWeight(float value, const std::string& layerName) {
  if (!std::isfinite(value)) throw StringError(layerName + ": Nan or infinite neural net weight or parameter");
}

// Sticks at the largest size_t instead of wrapping, so that absurd extents fail the later size
// checks rather than pass as a small count. {3, 3, 4} gives 36. A zero factor is not allowed,
// because LIMIT is divided by each.
size_t saturatingProduct(std::initializer_list<int> factors) {
  constexpr size_t LIMIT = std::numeric_limits<size_t>::max();
  size_t product = 1;
  for (const int factor : factors) {
    const auto size = static_cast<size_t>(factor);
    product = product > LIMIT / size ? LIMIT : product * size;
  }
  return product;
}

// The longest numeric prefix of the token.
std::optional<float> parseFloat(const std::string& token) {
  // strtof defines the format; from_chars agrees with it on plain numbers and is several times faster.
  float value = 0.0f;
  const char* const end = token.data() + token.size();
  const std::from_chars_result quick = std::from_chars(token.data(), end, value);
  // Accepts only a token consumed to its end. "+1.5", which from_chars refuses, goes on to strtof,
  // and so does an overflowing number, which comes back infinite and fails checkFiniteWeight.
  if (quick.ec == std::errc() && quick.ptr == end) return value;

  char* prefixEnd = nullptr;
  value = std::strtof(token.c_str(), &prefixEnd);
  if (prefixEnd == token.c_str()) return std::nullopt;
  return value;
}

}  // namespace

NonCopyingStreamBuf::NonCopyingStreamBuf(std::string_view bytes) {
  // The get area is declared writable, but nothing writes to it.
  char* const begin = const_cast<char*>(bytes.data());
  setg(begin, begin, begin + bytes.size());
}

std::vector<float> ModelReader::readFloatBlock(std::initializer_list<int> extents, const std::string& layerName) {
  const size_t count = saturatingProduct(extents);
  return encoding_ == FloatEncoding::BINARY ? readBinaryBlock(count, layerName) : readTextBlock(count, layerName);
}

std::vector<float> ModelReader::readBinaryBlock(size_t count, const std::string& layerName) {
  // Tolerates up to 100 other characters before the marker. At the end of the content get() sets
  // the fail bit, which ends the loop with the same error.
  for (int numSkipped = 1; in_.get() != '@'; numSkipped++) {
    if (numSkipped > MAX_CHARS_BEFORE_BINARY_BLOCK || in_.fail()) {
      throw StringError(layerName +
                        ": could not read float weights. Invalid model - perhaps you are trying to load a .txt.gz "
                        "model as a .bin.gz model?");
    }
  }
  char header[4] = {};
  in_.read(header, sizeof(header));
  if (std::string_view(header, sizeof(header)) != "BIN@") {
    throw StringError(layerName + ": did not find expected header for binary float block");
  }
  // Dividing the bytes left avoids count * sizeof(float), which would wrap for a saturated count.
  if (count > buffer_.bytesLeft() / sizeof(float)) {
    throw StringError(layerName + ": did not find the expected number of floats in binary float block");
  }

  std::vector<float> values(count);
  in_.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(float)));
  for (const float value : values) checkFiniteWeight(value, layerName);
  return values;
}

std::vector<float> ModelReader::readTextBlock(size_t count, const std::string& layerName) {
  const auto unreadable = [&layerName] {
    return StringError(layerName +
                       ": could not read float weights. Invalid model - perhaps you are trying to load a .bin.gz "
                       "model as a .txt.gz model?");
  };
  // Every value takes a character, and another to part it from the next.
  if (count > (buffer_.bytesLeft() + 1) / 2) throw unreadable();

  std::vector<float> values(count);
  std::string token;
  for (float& value : values) {
    // A missing token and one that does not start with a number fail alike; "1.5x" reads as 1.5.
    const std::optional<float> parsed = read(token) ? parseFloat(token) : std::nullopt;
    if (!parsed) throw unreadable();
    checkFiniteWeight(*parsed, layerName);
    value = *parsed;
  }
  return values;
}
