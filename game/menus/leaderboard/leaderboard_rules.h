#pragma once

#include "game/data/classes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The leaderboard page's pure rules: the Current tab's own ranking and what a row may show of
// what other clients wrote.
namespace Fenra::LeaderboardRules {

// The avatar a row shows when the entry's avatar text is not a number.
inline constexpr int kDefaultAvatar = 0;
// Names keep at most this many characters on a row.
inline constexpr std::size_t kMaxNameCharacters = 14;

// The Current tab's ranking of the server's top list, with `player` the player's fresh entry and
// ownerID the player's account (empty when unknown):
//  - an entry of the player's own account already in the list takes the player's fresh entry in
//    its place, so the player is never listed twice;
//  - else, when the list is empty, the player's entry is the list;
//  - else, when the player's score + perfect count is at least that of the last listed entry, the
//    player's entry replaces that last entry;
// then the list is sorted by score + perfectCount / 1000 (a 32-bit float), highest first, entries
// with equal keys keeping their order, and each entry's rank becomes its place (from 1). When the
// player's entry is in the list, player.rank becomes its place there; else it keeps the server's.
void RankCurrentBoard(std::vector<Classes::LeaderboardRecord>& list, Classes::LeaderboardRecord& player,
                      std::string_view ownerID);

// The sort key of an entry on the Current tab.
float CurrentBoardKey(const Classes::LeaderboardRecord& entry);

// An avatar text of another client as an avatar number: a decimal integer (the whole text) put
// inside 0..avatarCount-1; kDefaultAvatar when the text is not one.
int AvatarIndexOf(std::string_view text, int avatarCount);

// A name written by another client as a row shows it: plain text (no markup, no control
// characters), at most kMaxNameCharacters characters.
std::string RowName(std::string_view name);

}  // namespace Fenra::LeaderboardRules
