/*
 * Gives the names of game states, game modes and item types as text, one switch for each type. A
 * number that matches no enumerator falls past its switch and gives an empty text. The returned
 * views point at string literals, so they stay valid for the whole run.
 */
#include "game/data/enums.h"

std::string_view ToString(GameState state) {
  switch (state) {
    case GameState::Initial: return "Initial";
    case GameState::Loading: return "Loading";
    case GameState::Main: return "Main";
    case GameState::GameMode: return "GameMode";
  }
  return "";
}

namespace Enums::GameMode {
// Sits in the enum's own namespace, so an unqualified call with a GameMode argument finds it
// through argument-dependent lookup.
std::string_view ToString(GameMode mode) {
  switch (mode) {
    case GameMode::Main: return "Main";
    case GameMode::DailyChallenge: return "DailyChallenge";
    case GameMode::FastFame: return "FastFame";
    case GameMode::ZazirAvEzi: return "ZazirAvEzi";
  }
  return "";
}
}  // namespace Enums::GameMode

std::string_view ToString(ItemType type) {
  switch (type) {
    case ItemType::Coin: return "Coin";
    case ItemType::RemoveAds: return "RemoveAds";
    case ItemType::Vip: return "Vip";
    case ItemType::Star: return "Star";
    case ItemType::Hint_Remove: return "Hint_Remove";
    case ItemType::Hint_Double_Point: return "Hint_Double_Point";
    case ItemType::Hint_Double_Point_Remaining_Usage: return "Hint_Double_Point_Remaining_Usage";
    case ItemType::Hint_Extra_Move: return "Hint_Extra_Move";
    case ItemType::Ticket: return "Ticket";
    case ItemType::Hint_Fifty_Fifty: return "Hint_Fifty_Fifty";
    case ItemType::PopularityPoint: return "PopularityPoint";
    case ItemType::PerfectAnswer: return "PerfectAnswer";
  }
  return "";
}
