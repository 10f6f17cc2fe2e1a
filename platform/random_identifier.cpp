/*
 * Draws random bytes from OpenSSL and spells them as hexadecimal text, or returns none if the draw
 * fails.
 */
#include "platform/random_identifier.h"

#include <openssl/rand.h>

#include <array>

namespace Platform {

std::optional<std::string> RandomIdentifier() {
  std::array<unsigned char, kRandomIdentifierBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char b : bytes) {
    // High digit first: 0xa7 becomes "a7".
    text += kHex[b >> 4];
    text += kHex[b & 0x0f];
  }
  return text;
}

}  // namespace Platform
