/*
 * Serves the daily-challenge calendar's fixed values and the hint item texts. Both text getters go
 * through one lookup that gives a pointer or null, and null leads to one shared fallback, so name
 * and info fail alike.
 */
#include "game/core/game_settings.h"

#include "engine/log.h"

#include <string_view>

namespace Fenra {
namespace {

struct ItemTexts {
  std::string_view name;
  std::string_view info;
};

// The texts of a hint item; none for the other item types.
const ItemTexts* FindItemTexts(ItemType type) {
  // Static, so the returned pointer stays valid after the function has returned.
  static constexpr ItemTexts kRemove{"Remove", "Removes one of the wrong answers"};
  static constexpr ItemTexts kDoublePoint{"Double Points", "Doubles the score for 5 consecutive answers"};
  static constexpr ItemTexts kExtraMove{"Extra Move", "Gives one more chance by recovering wrong choice"};
  static constexpr ItemTexts kFiftyFifty{"Fifty Fifty", "Reduces the answers into two possibilities"};
  switch (type) {
    case ItemType::Hint_Remove: return &kRemove;
    case ItemType::Hint_Double_Point: return &kDoublePoint;
    case ItemType::Hint_Extra_Move: return &kExtraMove;
    case ItemType::Hint_Fifty_Fifty: return &kFiftyFifty;
    // A new hint item lands here until it has a case above.
    default: return nullptr;
  }
}

// Logs on each call, so asking for both texts of an unknown item logs twice.
std::string NotSet() {
  Engine::Log::Error("{}", GameSettings::ItemNameNotSet);
  return std::string(GameSettings::ItemNameNotSet);
}

}  // namespace

Engine::DateTime GameSettings::DailyChallangeStartTime() { return Engine::DateTime::Clamped(2023, 12, 1); }

int GameSettings::DailyChallangePlusMonth() { return 3; }

std::string GameSettings::GetItemName(ItemType type) {
  const ItemTexts* texts = FindItemTexts(type);
  return texts != nullptr ? std::string(texts->name) : NotSet();
}

std::string GameSettings::GetItemInfo(ItemType type) {
  const ItemTexts* texts = FindItemTexts(type);
  return texts != nullptr ? std::string(texts->info) : NotSet();
}

}  // namespace Fenra
