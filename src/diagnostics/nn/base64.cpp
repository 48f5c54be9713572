/*
 * Decodes base64 by gathering six bits per character and writing a byte whenever at least eight
 * are pending.
 */
#include "diagnostics/nn/base64.h"

#include <cstdint>

#include "core/errors.h"

std::string decodeBase64(std::string_view text) {
  constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  uint32_t pendingBits = 0;
  int numPendingBits = 0;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    const size_t value = ALPHABET.find(c);
    if (value == std::string_view::npos) break;
    pendingBits = pendingBits << 6 | static_cast<uint32_t>(value);
    numPendingBits += 6;
    if (numPendingBits < 8) continue;
    numPendingBits -= 8;
    // For "TQ" the values 19 and 16 make 1232 in twelve bits. The top eight give 77, the letter M,
    // and the four left over are zero.
    bytes += static_cast<char>(pendingBits >> numPendingBits);
    pendingBits &= (1U << numPendingBits) - 1;
  }
  if (pendingBits != 0) throw StringError("decodeBase64 got leftover bits");
  return bytes;
}
