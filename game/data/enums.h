#pragma once

#include <string_view>

// The game's shared enumerations. Their numbers are part of the saved and sent forms.

enum class GameState { Initial = 0, Loading = 1, Main = 2, GameMode = 3 };
std::string_view ToString(GameState state);

namespace Enums::GameMode {
// The mode identifier (not the controller class). Keys level storage, resources and leaderboards.
enum class GameMode { Main = 0, DailyChallenge = 1, FastFame = 2, ZazirAvEzi = 3 };
std::string_view ToString(GameMode mode);
// Every mode, in ascending order of value.
inline constexpr GameMode kAllGameModes[] = {GameMode::Main, GameMode::DailyChallenge, GameMode::FastFame,
                                             GameMode::ZazirAvEzi};
}  // namespace Enums::GameMode

enum class GameModeState { Hidden = 0, Initial = 1, Play = 2, Success = 3, Failed = 4 };

enum class ItemType {
  Coin = 0,
  RemoveAds = 1,
  Vip = 2,
  Star = 3,
  Hint_Remove = 4,
  Hint_Double_Point = 5,
  Hint_Double_Point_Remaining_Usage = 6,
  Hint_Extra_Move = 7,
  Ticket = 8,
  Hint_Fifty_Fifty = 9,
  PopularityPoint = 10,
  PerfectAnswer = 11,
};
std::string_view ToString(ItemType type);
// Every item type, in ascending order of value.
inline constexpr ItemType kAllItemTypes[] = {
    ItemType::Coin,          ItemType::RemoveAds,        ItemType::Vip,
    ItemType::Star,          ItemType::Hint_Remove,      ItemType::Hint_Double_Point,
    ItemType::Hint_Double_Point_Remaining_Usage,         ItemType::Hint_Extra_Move,
    ItemType::Ticket,        ItemType::Hint_Fifty_Fifty, ItemType::PopularityPoint,
    ItemType::PerfectAnswer,
};

// Level status.
enum class Status { Locked = 0, Closed = 1, Completed = 2, Open = 3 };

enum class RequirementType { Level = 0, NetworkConnection = 1, Coin = 2, Star = 3, Score = 4 };

// Button state.
enum class State { Active = 0, Selected = 1, Passive = 2, Dragging = 3, Hidden = 4 };

enum class SpriteSize { Micro = 0, Mini = 1, Small = 2, Big = 3 };

enum class RewardedAdResult { NotInitialized = 0, NotLoaded = 1, Rewarded = 2, Cancelled = 3, FailedToDisplay = 4, FailedToLoad = 5 };

enum class RoomStatus { READY = 0, PLAYING = 1, WAIT_CLAIM = 2 };

enum class ShopTab { Special = 0, Gold = 1, Ticket = 2, Hint = 3 };

enum class LeaderboardTab { Current = 0, History = 1, Science = 2, Movies = 3, Sports = 4, Geography = 5 };

enum class AnswerState { None = 0, Selected = 1, Good = 2, Perfect = 3, Wrong = 4 };

namespace Fenra::GameMode::Main {
// The look of a Main word button. Good, Perfect and Wrong carry the numbers they have in AnswerState.
enum class WordButtonState { Hidden = 0, Active = 1, Good = 2, Perfect = 3, Wrong = 4, Passive = 5, Remove = 6 };
}  // namespace Fenra::GameMode::Main
