#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace MD5 {

// The digest's four state words.
std::array<uint32_t, 4> get(std::string_view bytes);

}  // namespace MD5

// Hexadecimal forms are lower case. Words are the digest's bytes read big-endian. The "OfCString" forms stop at the
// first zero byte.
namespace Sha2 {

std::array<uint8_t, 32> sha256(std::string_view bytes);
std::string sha256Hex(std::string_view bytes);
std::array<uint64_t, 4> sha256Words(std::string_view bytes);
std::string sha512Hex(std::string_view bytes);

inline std::string sha256HexOfCString(const char* text) {
  return sha256Hex(text);
}
inline std::array<uint64_t, 4> sha256WordsOfCString(const char* text) {
  return sha256Words(text);
}
inline std::string sha512HexOfCString(const char* text) {
  return sha512Hex(text);
}

}  // namespace Sha2
