#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Fenra::GameMode::ZazirAvEzi {

// What a slice of the wheel gives. The category members' names are the groups of the ZazirAvEzi
// progress lists, content and leaderboards.
enum class WheelResult { Ticket = 0, History = 1, Coin = 2, Sports = 3, Movies = 4, Science = 5, Popularity = 6, Geography = 7 };

inline constexpr std::array<std::string_view, 8> kWheelResultNames = {"Ticket",  "History",    "Coin",     "Sports",
                                                                      "Movies",  "Science",    "Popularity", "Geography"};

// The five categories, in the order of their members.
inline constexpr std::array<WheelResult, 5> kWheelCategories = {WheelResult::History, WheelResult::Sports,
                                                                WheelResult::Movies, WheelResult::Science,
                                                                WheelResult::Geography};

// The member's name ("Sports"); empty for a value outside the enumeration.
inline constexpr std::string_view WheelResultName(WheelResult result) {
  const auto index = static_cast<std::size_t>(result);
  return index < kWheelResultNames.size() ? kWheelResultNames[index] : std::string_view{};
}

// The member of that name; none for any other text.
inline std::optional<WheelResult> ParseWheelResult(std::string_view name) {
  for (std::size_t i = 0; i < kWheelResultNames.size(); ++i) {
    if (kWheelResultNames[i] == name) return static_cast<WheelResult>(i);
  }
  return std::nullopt;
}

// A slice that opens a question rather than paying on the wheel.
inline constexpr bool IsCategory(WheelResult result) {
  return result == WheelResult::History || result == WheelResult::Sports || result == WheelResult::Movies ||
         result == WheelResult::Science || result == WheelResult::Geography;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
