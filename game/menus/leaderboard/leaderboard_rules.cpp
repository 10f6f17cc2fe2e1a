/*
 * Ranks the Current tab's list around the player's fresh entry and turns avatar and name texts
 * into values a row can show. Ranking first settles whether the player is listed, then sorts and
 * numbers the places. The functions keep no state; results come back through the arguments or the
 * return value.
 */
#include "game/menus/leaderboard/leaderboard_rules.h"

#include "game/data/game_server_manager.h"
#include "game/util/plain_text.h"
#include "game/util/saturating.h"

#include <algorithm>
#include <limits>

namespace Fenra::LeaderboardRules {
namespace {

// Decides admission to the list only, not the order; the addition saturates, so huge values cannot
// wrap to negative.
int Sum(const Classes::LeaderboardRecord& entry) { return Saturating::Add(entry.score, entry.meta.perfectCount); }

}  // namespace

// A score of 120 with 45 perfect answers gives 120.045, so below 1000 the perfect count only
// separates equal scores.
float CurrentBoardKey(const Classes::LeaderboardRecord& entry) {
  return static_cast<float>(entry.score) + static_cast<float>(entry.meta.perfectCount) / 1000.0f;
}

void RankCurrentBoard(std::vector<Classes::LeaderboardRecord>& list, Classes::LeaderboardRecord& player,
                      std::string_view ownerID) {
  const auto own = std::find_if(list.begin(), list.end(), [ownerID](const Classes::LeaderboardRecord& entry) {
    return !ownerID.empty() && entry.ownerID == ownerID;
  });
  std::ptrdiff_t playerAt = -1;
  if (own != list.end()) {
    *own = player;
    // The copy above also replaced the owner ID, so the account's ID is written back.
    own->ownerID = std::string(ownerID);
    playerAt = own - list.begin();
  } else if (list.empty() || Sum(player) >= Sum(list.back())) {
    if (!list.empty()) list.pop_back();
    list.push_back(player);
    list.back().ownerID = std::string(ownerID);
    playerAt = static_cast<std::ptrdiff_t>(list.size()) - 1;
  }
  // The player's entry is followed through the sort by its position before it.
  std::vector<std::size_t> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts positions, not records. With keys 50.002, 70.001 and 50.010 and the player at 2, the
  // order becomes 1, 2, 0 and the player's rank 2.
  std::stable_sort(order.begin(), order.end(), [&list](std::size_t a, std::size_t b) {
    return CurrentBoardKey(list[a]) > CurrentBoardKey(list[b]);
  });
  std::vector<Classes::LeaderboardRecord> ranked;
  ranked.reserve(list.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    ranked.push_back(std::move(list[order[place]]));
    ranked.back().rank = static_cast<int>(place) + 1;
    if (static_cast<std::ptrdiff_t>(order[place]) == playerAt) player.rank = ranked.back().rank;
  }
  list = std::move(ranked);
}

int AvatarIndexOf(std::string_view text, int avatarCount) {
  // The parse of the race rows (whole text, decimal), without its upper bound: a number past the
  // table is put on its last avatar.
  const auto parsed = Database::GameServerManager::ParseAvatarIndex(text, std::numeric_limits<int>::max());
  if (!parsed) return kDefaultAvatar;
  // The inner max keeps the upper bound at 0 or more, as clamp requires. With 20 avatars, "57"
  // gives 19.
  return std::clamp(*parsed, 0, std::max(avatarCount, 1) - 1);
}

std::string RowName(std::string_view name) { return Text::PlainLabelText(name, kMaxNameCharacters); }

}  // namespace Fenra::LeaderboardRules
