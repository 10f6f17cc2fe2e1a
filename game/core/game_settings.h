#pragma once

#include "engine/date_time.h"
#include "game/data/enums.h"

#include <string>
#include <string_view>

namespace Fenra {

// The daily-challenge calendar span and the names and descriptions of the hint items.
class GameSettings {
 public:
  GameSettings() = delete;

  // The first day of the daily-challenge calendar: 1 December 2023, 00:00 local time.
  static Engine::DateTime DailyChallangeStartTime();
  // How many months the calendar reaches beyond the current month.
  static int DailyChallangePlusMonth();

  // The authored name and one-line description of a hint item, both keys of the text table.
  // Any other item type logs "Item Name Not Set" as an error and gives that text.
  static std::string GetItemName(ItemType type);
  static std::string GetItemInfo(ItemType type);

  static constexpr std::string_view ItemNameNotSet = "Item Name Not Set";
};

}  // namespace Fenra
