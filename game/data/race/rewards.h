#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Fenra::UI::Modules {

// The race's reward per place (index 0 for first place).
struct Rewards {
  // The places of a race room, each with a reward.
  static constexpr int kPlaces = 5;
  // The rewards the game is built with, used when the remote text cannot be read.
  static constexpr std::string_view kBuiltInText = "200/250|100/150|50/50|0/0|0/0";

  std::vector<int> coin;
  std::vector<int> popularity;

  // Fills both lists from a reward text (Parse); a text that Parse refuses is logged as a warning
  // and the built-in text is taken instead, so there are always kPlaces rewards of each kind.
  void Initialize(std::string_view text);

  // The rewards of a text of exactly kPlaces places separated by "|", each "coins/popularity":
  // two decimal integers of 0 or more (digits only, within the int range) separated by one "/"
  // ("200/250|100/150|50/50|0/0|0/0"). None (nothing logged) for any other text.
  static std::optional<Rewards> Parse(std::string_view text);
};

}  // namespace Fenra::UI::Modules
