/*
 * Computes MD5, SHA-256 and SHA-512 digests of bytes held whole in memory. forEachBlock pads the
 * message and hands its blocks to a compress function, which folds each into a running state, so
 * the blocks must go in order. compressSha and shaDigest serve both SHA-2 digests, with the word
 * size, round count and bit mixing taken from Sha256 or Sha512. The hex and word forms repackage
 * the finished digest, while MD5 returns its state words directly.
 */
#include "core/digest.h"

#include <bit>
#include <cstring>

namespace {

// The integer parts of 2^32 * |sin(i + 1)|.
constexpr uint32_t MD5_SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// One row for each 16 steps, whose four amounts are used in turn.
constexpr int MD5_ROTATIONS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The fractional parts of the square and cube roots of the first primes. SHA-256 takes their upper halves.
constexpr uint64_t SHA_SQUARE_ROOTS[8] = {
    0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
    0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179,
};
// SHA-512 uses all 80, one a round, and SHA-256 the first 64.
constexpr uint64_t SHA_CUBE_ROOTS[80] = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817,
};

// Calls `compress` on each block of the message, padded with 0x80, zeros and its length in bits.
template <size_t BLOCK_BYTES, std::endian LENGTH_ORDER, typename Compress>
void forEachBlock(std::string_view bytes, Compress compress) {
  constexpr size_t LENGTH_BYTES = BLOCK_BYTES / 8;
  // Taken first, because the loop below shortens bytes.
  const uint64_t numBits = bytes.size() * 8;
  for (; bytes.size() >= BLOCK_BYTES; bytes.remove_prefix(BLOCK_BYTES)) compress(bytes.data());

  // Filled with zeros, so the padding needs no writing of its own. The same goes for the upper
  // half of the 16 length bytes of a 128-byte block, as just 8 are written below.
  std::array<char, 2 * BLOCK_BYTES> tail{};
  bytes.copy(tail.data(), bytes.size());
  tail[bytes.size()] = '\x80';
  // The 0x80 byte and the length must fit behind the remaining bytes. With 64-byte blocks, 55
  // remaining bytes give 55 + 1 + 8 = 64 and fit in one block, while 56 give 65 and need a second.
  const size_t tailSize = bytes.size() + 1 + LENGTH_BYTES <= BLOCK_BYTES ? BLOCK_BYTES : 2 * BLOCK_BYTES;
  for (size_t i = 0; i < 8; i++) {
    // i counts from the lowest byte of the length. For a tail of 64 bytes, byte 0 goes to index 63
    // in big-endian order and to index 56 in little-endian order.
    tail[LENGTH_ORDER == std::endian::big ? tailSize - 1 - i : tailSize - 8 + i] =
        static_cast<char>(numBits >> (8 * i));
  }
  for (size_t offset = 0; offset < tailSize; offset += BLOCK_BYTES) compress(&tail[offset]);
}

template <typename Word, typename Byte>
Word readBigEndian(const Byte* bytes) {
  Word word = 0;
  // Without the cast, a negative char would be sign-extended and overwrite the bytes already
  // gathered.
  for (size_t i = 0; i < sizeof(Word); i++) word = word << 8 | static_cast<uint8_t>(bytes[i]);
  return word;
}

void compressMd5(std::array<uint32_t, 4>& state, const char* block) {
  // memcpy reads the words in the machine's own byte order, and MD5 defines them as little-endian.
  static_assert(std::endian::native == std::endian::little);
  uint32_t words[16];
  std::memcpy(words, block, sizeof(words));

  // These are copies, so state keeps the old values, to which the results are added at the end.
  auto [a, b, c, d] = state;
  for (int i = 0; i < 64; i++) {
    const int round = i / 16;
    const uint32_t mixes[4] = {(b & c) | (~b & d), (d & b) | (~d & c), b ^ c ^ d, c ^ (b | ~d)};
    // Each round visits the 16 words in its own order, taken modulo 16. Step 16 uses 5 * 16 + 1 =
    // 81, which is word 1, and step 17 uses 86, which is word 6.
    const int wordIndexes[4] = {i, 5 * i + 1, 3 * i + 5, 7 * i};
    const uint32_t sum = a + mixes[round] + MD5_SINES[i] + words[wordIndexes[round] % 16];
    // The order matters: sum already holds the old a, and each variable is copied on before it is
    // overwritten. b comes last because c needs its old value.
    a = d;
    d = c;
    c = b;
    b += std::rotl(sum, MD5_ROTATIONS[round][i % 4]);
  }
  state = {state[0] + a, state[1] + b, state[2] + c, state[3] + d};
}

// The two SHA-2 digests differ only in these.
struct Sha256 {
  using Word = uint32_t;
  static constexpr int ROUNDS = 64;
  static Word schedule0(Word x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
  static Word schedule1(Word x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
  static Word sum0(Word x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
  static Word sum1(Word x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
  // Keeps the upper half: 0x6a09e667f3bcc908 becomes 0x6a09e667.
  static Word fromRoot(uint64_t root) { return static_cast<Word>(root >> 32); }
};

// With 64-bit words a block has 128 bytes, and the root constants are used whole.
struct Sha512 {
  using Word = uint64_t;
  static constexpr int ROUNDS = 80;
  static Word schedule0(Word x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
  static Word schedule1(Word x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }
  static Word sum0(Word x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
  static Word sum1(Word x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
  static Word fromRoot(uint64_t root) { return root; }
};

template <typename Sha, typename Word = typename Sha::Word>
void compressSha(std::array<Word, 8>& state, const char* block) {
  Word w[Sha::ROUNDS];
  for (int i = 0; i < 16; i++) w[i] = readBigEndian<Word>(block + i * sizeof(Word));
  // Stretches the 16 words of the block to one for each round. Each new word depends on words up
  // to 16 places back, so they must be filled in ascending order.
  for (int i = 16; i < Sha::ROUNDS; i++) {
    w[i] = Sha::schedule1(w[i - 2]) + w[i - 7] + Sha::schedule0(w[i - 15]) + w[i - 16];
  }

  std::array<Word, 8> work = state;
  for (int i = 0; i < Sha::ROUNDS; i++) {
    const auto [a, b, c, d, e, f, g, h] = work;
    const Word t1 = h + Sha::sum1(e) + ((e & f) ^ (~e & g)) + Sha::fromRoot(SHA_CUBE_ROOTS[i]) + w[i];
    const Word t2 = Sha::sum0(a) + ((a & b) ^ (a & c) ^ (b & c));
    // The variables move on by one place, and just the first and the fifth get newly mixed values.
    // The unsigned sums wrap at the word size, as SHA-2 requires.
    work = {t1 + t2, a, b, c, d + t1, e, f, g};
  }
  for (int i = 0; i < 8; i++) state[i] += work[i];
}

template <typename Sha, typename Word = typename Sha::Word>
std::array<uint8_t, 8 * sizeof(Word)> shaDigest(std::string_view bytes) {
  std::array<Word, 8> state;
  for (int i = 0; i < 8; i++) state[i] = Sha::fromRoot(SHA_SQUARE_ROOTS[i]);
  forEachBlock<16 * sizeof(Word), std::endian::big>(bytes, [&](const char* block) { compressSha<Sha>(state, block); });

  std::array<uint8_t, 8 * sizeof(Word)> digest;
  for (size_t i = 0; i < digest.size(); i++) {
    // Writes each word with its highest byte first. With 4-byte words, i = 5 takes word 1 and
    // shifts it by 8 * (4 - 1 - 1) = 16, which gives its second byte.
    digest[i] = static_cast<uint8_t>(state[i / sizeof(Word)] >> (8 * (sizeof(Word) - 1 - i % sizeof(Word))));
  }
  return digest;
}

template <size_t SIZE>
std::string toHex(const std::array<uint8_t, SIZE>& digest) {
  constexpr char DIGITS[] = "0123456789abcdef";
  std::string hex;
  // The high half comes first and leading zeros are kept, so each byte gives two digits: 10
  // becomes "0a".
  for (uint8_t byte : digest) hex += {DIGITS[byte >> 4], DIGITS[byte & 15]};
  return hex;
}

}  // namespace

std::array<uint32_t, 4> MD5::get(std::string_view bytes) {
  // The starting state that MD5 prescribes. The customary hex form of the digest prints each
  // returned word from its lowest byte up.
  std::array<uint32_t, 4> state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
  forEachBlock<64, std::endian::little>(bytes, [&](const char* block) { compressMd5(state, block); });
  return state;
}

std::array<uint8_t, 32> Sha2::sha256(std::string_view bytes) {
  return shaDigest<Sha256>(bytes);
}

std::string Sha2::sha256Hex(std::string_view bytes) {
  return toHex(sha256(bytes));
}

std::array<uint64_t, 4> Sha2::sha256Words(std::string_view bytes) {
  const std::array<uint8_t, 32> digest = sha256(bytes);
  std::array<uint64_t, 4> words;
  // Byte 0 becomes the highest byte of word 0, so the words, printed in order with 16 digits each,
  // match sha256Hex.
  for (size_t i = 0; i < words.size(); i++) words[i] = readBigEndian<uint64_t>(&digest[8 * i]);
  return words;
}

std::string Sha2::sha512Hex(std::string_view bytes) {
  return toHex(shaDigest<Sha512>(bytes));
}
