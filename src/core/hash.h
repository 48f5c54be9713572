#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// The hash of a position, an evaluation or a game record.
struct Hash128 {
  uint64_t hash0 = 0;
  uint64_t hash1 = 0;

  constexpr Hash128() = default;
  constexpr Hash128(uint64_t word0, uint64_t word1) : hash0(word0), hash1(word1) {}

  constexpr bool operator==(const Hash128&) const = default;
  constexpr bool operator<(const Hash128& other) const {
    return hash1 != other.hash1 ? hash1 < other.hash1 : hash0 < other.hash0;
  }
  constexpr Hash128 operator^(const Hash128& other) const { return {hash0 ^ other.hash0, hash1 ^ other.hash1}; }
  constexpr Hash128& operator^=(const Hash128& other) { return *this = *this ^ other; }

  // 32 upper-case hexadecimal digits, those of hash1 first.
  std::string toString() const;
};

std::ostream& operator<<(std::ostream& out, const Hash128& hash);

// Mixers with fixed results: stored hashes depend on them.
namespace Hash {

constexpr uint64_t basicLCong(uint64_t x) {
  return x * 6364136223846793005ULL + 1442695040888963407ULL;
}

constexpr uint64_t basicLCong2(uint64_t x) {
  return x * 2862933555777941757ULL + 3037000493ULL;
}

constexpr uint64_t murmurMix(uint64_t x) {
  x = (x ^ (x >> 33)) * 0xFF51AFD7ED558CCDULL;
  x = (x ^ (x >> 33)) * 0xC4CEB9FE1A85EC53ULL;
  return x ^ (x >> 33);
}

constexpr uint64_t splitMix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Of the bytes before the first zero byte.
uint64_t simpleHash(const char* text);

}  // namespace Hash
