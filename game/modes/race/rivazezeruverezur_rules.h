#pragma once

#include "game/data/race/player.h"
#include "game/data/race/rewards.h"
#include "game/data/race/room_value.h"
#include "game/util/plain_text.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The race screen's pure rules: places, rewards, the clock pins and the texts the rows show.
namespace Fenra::UI::Modules::RaceRules {

// Places a race has (rows, badges and place names).
inline constexpr int kPlaceCount = 5;
// Peer names keep at most this many characters on a row.
inline constexpr std::size_t kMaxNameCharacters = 14;

// The translation key of a place: "1st" for 0 up to "5th" for 4, "1st" for any other value.
std::string_view PlaceKey(int place);

// The reward of a place from the table; 0 for a place outside the table (negative included).
int CoinReward(const Rewards& rewards, int place);
int PopularityReward(const Rewards& rewards, int place);

// The z rotation of a clock pin, in degrees: clockwise by the elapsed share of a full turn;
// 0 with no time left or without a duration.
float ClockPinAngle(double remainingSeconds, int durationSeconds);

// What another player sent, fit for a label (Text::PlainLabelText), a peer name's length by default.
inline std::string PlainLabelText(std::string_view text, std::size_t maxCharacters = kMaxNameCharacters) {
  return Text::PlainLabelText(text, maxCharacters);
}

// One race row as the race page fills it.
struct RowData {
  std::shared_ptr<Player> player;
  int coinReward = 0;
  int popularityReward = 0;
};

// The room's players in race order (which also writes every player's rank), each with the reward
// of its place; at most kPlaceCount rows.
std::vector<RowData> RaceRows(RoomValue& room, const Rewards& rewards);

}  // namespace Fenra::UI::Modules::RaceRules
