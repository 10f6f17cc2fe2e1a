/*
 * Converts bytes to padded Base64 text and back. Encode turns each three bytes into four symbols
 * and fills the last group with "=". Decode first maps the characters to six-bit values without
 * the whitespace, then checks length and padding, and only then packs the values into bytes, so
 * bad text yields no partial result.
 */
#include "game/util/base64.h"

#include <array>

namespace FenraStudio::FenraLibs::Utilities::Base64 {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks lie above 63, the highest symbol value, so they cannot be mistaken for data.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kPad = 0xFE;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  table[static_cast<unsigned char>('=')] = kPad;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back(kAlphabet[n & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The byte's eight bits fill one symbol and the top two bits of the next, the rest being zero:
    // "M" becomes "TQ==".
    const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.append("==");
  } else if (rest == 2) {
    const std::uint32_t n = (static_cast<std::uint32_t>(bytes[i]) << 16) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back('=');
  }
  return out;
}

std::string Encode(std::string_view bytes) {
  return Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Decode(std::string_view text) {
  std::vector<std::uint8_t> symbols;
  symbols.reserve(text.size());
  for (const char c : text) {
    if (IsSkipped(c)) continue;
    // The cast keeps characters above 127 from becoming negative indexes.
    const std::uint8_t s = kDecode[static_cast<unsigned char>(c)];
    if (s == kInvalid) return std::nullopt;
    symbols.push_back(s);
  }
  // Counted without whitespace, so line breaks do no harm, but text with its padding left off is
  // refused. Empty text passes and gives an empty result.
  if (symbols.size() % 4 != 0) return std::nullopt;

  std::size_t padding = 0;
  while (padding < symbols.size() && symbols[symbols.size() - 1 - padding] == kPad) ++padding;
  // A group needs at least two data symbols to hold one byte.
  if (padding > 2) return std::nullopt;
  const std::size_t dataSymbols = symbols.size() - padding;
  for (std::size_t i = 0; i < dataSymbols; ++i) {
    if (symbols[i] == kPad) return std::nullopt;  // "=" only at the end
  }

  std::vector<std::uint8_t> out;
  out.reserve(symbols.size() / 4 * 3);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < dataSymbols; ++i) {
    // Bits already written are shifted up and masked off later, so the buffer needs no clearing.
    buffer = (buffer << 6) | symbols[i];
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  // Bits short of a whole byte are dropped: "TQ==" carries 12 bits, which give one byte and leave
  // four.
  return out;
}

}  // namespace FenraStudio::FenraLibs::Utilities::Base64
