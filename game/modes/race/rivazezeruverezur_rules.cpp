#include "game/modes/race/rivazezeruverezur_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Fenra::UI::Modules::RaceRules {
namespace {

int At(const std::vector<int>& list, int place) {
  if (place < 0 || static_cast<std::size_t>(place) >= list.size()) return 0;
  return list[static_cast<std::size_t>(place)];
}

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
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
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

std::string_view PlaceKey(int place) {
  static constexpr std::array<std::string_view, kPlaceCount> kKeys{"1st", "2nd", "3rd", "4th", "5th"};
  if (place < 0 || place >= kPlaceCount) return kKeys[0];
  return kKeys[static_cast<std::size_t>(place)];
}

int CoinReward(const Rewards& rewards, int place) { return At(rewards.coin, place); }

int PopularityReward(const Rewards& rewards, int place) { return At(rewards.popularity, place); }

float ClockPinAngle(double remainingSeconds, int durationSeconds) {
  if (remainingSeconds <= 0 || durationSeconds <= 0) return 0;
  const double elapsedShare = std::clamp(1.0 - remainingSeconds / durationSeconds, 0.0, 1.0);
  return static_cast<float>(elapsedShare * -360.0);
}

std::string PlainLabelText(std::string_view text, std::size_t maxCharacters) {
  std::string kept;
  kept.reserve(std::min(text.size(), maxCharacters * 4));
  std::size_t characters = 0;
  bool inMarkup = false;
  std::size_t pos = 0;
  while (pos < text.size() && characters < maxCharacters) {
    const std::size_t length = SequenceLength(text, pos);
    if (length == 0) {
      ++pos;
      continue;
    }
    const char c = text[pos];
    if (length == 1) {
      if (c == '<') {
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

std::vector<RowData> RaceRows(RoomValue& room, const Rewards& rewards) {
  std::vector<RowData> rows;
  std::vector<std::shared_ptr<Player>> ordered = room.orderedPlayers();
  rows.reserve(std::min<std::size_t>(ordered.size(), kPlaceCount));
  for (std::shared_ptr<Player>& player : ordered) {
    if (rows.size() == static_cast<std::size_t>(kPlaceCount)) break;
    if (player == nullptr) continue;
    const int place = player->rank;
    rows.push_back({std::move(player), CoinReward(rewards, place), PopularityReward(rewards, place)});
  }
  return rows;
}

}  // namespace Fenra::UI::Modules::RaceRules
