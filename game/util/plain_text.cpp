/*
 * Filters text in a single pass over its bytes. SequenceLength decodes and checks the UTF-8
 * sequence at the cursor, and PlainLabelText then copies it, drops it, or on a 0 moves on by one
 * byte. Multi-byte sequences are copied whole, so the character limit cannot cut one in half.
 */
#include "game/util/plain_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Fenra::Text {
namespace {

// The length of the UTF-8 sequence that starts at text[pos], or 0 when it is not a valid one.
std::size_t SequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is refused without reading past it.
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
    point = (point << 6) | (next & 0x3F);
  }
  // Indexed by length: a smaller code point was encoded with more bytes than it needs, as C0 80 is
  // for 0.
  static constexpr std::array<std::uint32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  // C1 controls, the line and paragraph separators and the bidirectional overrides and isolates.
  if ((point >= 0x80 && point <= 0x9F) || point == 0x2028 || point == 0x2029 || (point >= 0x202A && point <= 0x202E) ||
      (point >= 0x2066 && point <= 0x2069)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string PlainLabelText(std::string_view text, std::size_t maxCharacters) {
  std::string kept;
  kept.reserve(std::min(text.size(), maxCharacters * 4));
  std::size_t characters = 0;
  bool inMarkup = false;
  std::size_t pos = 0;
  while (pos < text.size() && characters < maxCharacters) {
    const std::size_t length = SequenceLength(text, pos);
    if (length == 0) {
      // One byte only, so valid text right behind a bad byte is kept; the continuation bytes of a
      // refused sequence fail in turn as leads.
      ++pos;
      continue;
    }
    const char c = text[pos];
    if (length == 1) {
      if (c == '<') {
        // Without a later '>' this drops the rest of the text.
        inMarkup = true;
      } else if (c == '>') {
        inMarkup = false;
      } else if (!inMarkup && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                 !(c == ' ' && (kept.empty() || kept.back() == ' '))) {
        kept += c;
        ++characters;
      }
    } else if (!inMarkup) {
      kept.append(text.substr(pos, length));
      ++characters;
    }
    pos += length;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  return kept;
}

}  // namespace Fenra::Text
