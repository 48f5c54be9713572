/*
 * Formats 128-bit hashes and computes a 64-bit one from zero-terminated text: simpleHash runs
 * three multiplying accumulators over the bytes, then mix folds their halves into each half of the
 * result.
 */
#include "core/hash.h"

#include <ostream>

#include "core/global.h"

namespace {

uint32_t low(uint64_t word) {
  return static_cast<uint32_t>(word);
}

uint32_t high(uint64_t word) {
  return static_cast<uint32_t>(word >> 32);
}

// Bob Jenkins's 96-bit mixing step.
uint64_t mix(uint32_t a, uint32_t b, uint32_t c) {
  constexpr int SHIFTS[3][3] = {{13, 8, 13}, {12, 16, 5}, {3, 10, 15}};
  for (const auto& shift : SHIFTS) {
    a = (a - b - c) ^ (c >> shift[0]);
    b = (b - c - a) ^ (a << shift[1]);
    c = (c - a - b) ^ (b >> shift[2]);
  }
  return c;
}

}  // namespace

std::string Hash128::toString() const {
  // hash1 is the upper half, so it comes first; the text has 32 digits.
  return Global::uint64ToHexString(hash1) + Global::uint64ToHexString(hash0);
}

std::ostream& operator<<(std::ostream& out, const Hash128& hash) {
  return out << hash.toString();
}

uint64_t Hash::simpleHash(const char* text) {
  uint64_t h1 = 958473711;
  uint64_t h2 = 123456789;
  uint64_t h3 = 314159265;
  for (; *text != '\0'; text++) {
    const int byte = static_cast<unsigned char>(*text);
    // Bytes from 128 up count as negative, 0xFF as -1, whether or not the platform's char is
    // signed.
    const auto signExtended = static_cast<uint64_t>(byte < 128 ? byte : byte - 256);
    h1 = h1 * 1609 + signExtended;
    h2 = h2 * 31 + signExtended;
    h3 = h3 * 317 + signExtended;
  }
  return mix(high(h2), low(h3), high(h1)) << 32 | mix(low(h2), high(h3), low(h1));
}
