#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Fenra::UI::Modules {

// The race's reward per place (index 0 for first place).
struct Rewards {
  std::vector<int> coin;
  std::vector<int> popularity;

  // Refills both lists from a reward text: places separated by "|", each coins and popularity
  // points separated by "/" ("200/250|100/150|50/50|0/0|0/0"); parts past the second are ignored.
  // A part that is missing or not a decimal integer counts as 0 (logged as a warning), so every
  // place keeps its index in both lists.
  void Initialize(std::string_view text);

  // The rewards of a text in that form; none (nothing logged) when a place lacks either amount or
  // holds one that is not a decimal integer.
  static std::optional<Rewards> Parse(std::string_view text);
};

}  // namespace Fenra::UI::Modules
