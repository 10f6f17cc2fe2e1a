/*
 * Turns a zero-based place into what the race screen shows for it: a name key, its rewards and the
 * rows of a room, and works out the clock pin's angle. Places outside the range get a fallback
 * value instead of an error.
 */
#include "game/modes/race/rivazezeruverezur_rules.h"

#include <algorithm>
#include <array>

namespace Fenra::UI::Modules::RaceRules {
namespace {

int At(const std::vector<int>& list, int place) {
  if (place < 0 || static_cast<std::size_t>(place) >= list.size()) return 0;
  return list[static_cast<std::size_t>(place)];
}

}  // namespace

std::string_view PlaceKey(int place) {
  static constexpr std::array<std::string_view, kPlaceCount> kKeys{"1st", "2nd", "3rd", "4th", "5th"};
  if (place < 0 || place >= kPlaceCount) return kKeys[0];
  return kKeys[static_cast<std::size_t>(place)];
}

int CoinReward(const Rewards& rewards, int place) { return At(rewards.coin, place); }

int PopularityReward(const Rewards& rewards, int place) { return At(rewards.popularity, place); }

// With 15 of 60 seconds left the elapsed share is 0.75 and the angle -270. More time left than the
// duration clamps to a share of 0.
float ClockPinAngle(double remainingSeconds, int durationSeconds) {
  if (remainingSeconds <= 0 || durationSeconds <= 0) return 0;
  const double elapsedShare = std::clamp(1.0 - remainingSeconds / durationSeconds, 0.0, 1.0);
  return static_cast<float>(elapsedShare * -360.0);
}

std::vector<RowData> RaceRows(RoomValue& room, const Rewards& rewards) {
  std::vector<RowData> rows;
  std::vector<std::shared_ptr<Player>> ordered = room.orderedPlayers();
  rows.reserve(std::min<std::size_t>(ordered.size(), kPlaceCount));
  for (std::shared_ptr<Player>& player : ordered) {
    if (rows.size() == static_cast<std::size_t>(kPlaceCount)) break;
    // A null entry takes up no row, so a later player can still fill it.
    if (player == nullptr) continue;
    // The rank is read before the pointer is moved into the row.
    const int place = player->rank;
    rows.push_back({std::move(player), CoinReward(rewards, place), PopularityReward(rewards, place)});
  }
  return rows;
}

}  // namespace Fenra::UI::Modules::RaceRules
