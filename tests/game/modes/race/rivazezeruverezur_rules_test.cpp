/*
 * Checks the race's pure rules by calling the static functions of RaceRules directly, with no
 * screen or server. Places count from zero throughout. A Rewards table parsed from one string
 * feeds both the single-place lookups and RaceRows, which sorts a room's players and writes each
 * place back into the player objects.
 */
#include "game/modes/race/rivazezeruverezur_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Fenra::UI::Modules;

TEST(RaceRulesTest, PlaceNamesCoverFivePlacesAndFallBackToFirst) {
  // Both sides of the range fall back: 5 and -1 give "1st", the key of place 0.
  const std::vector<std::pair<int, std::string>> cases = {{0, "1st"}, {1, "2nd"}, {2, "3rd"}, {3, "4th"},
                                                          {4, "5th"}, {5, "1st"}, {-1, "1st"}};
  for (const auto& [place, key] : cases) EXPECT_EQ(RaceRules::PlaceKey(place), key) << place;
}

TEST(RaceRulesTest, APlaceOutsideTheRewardTableEarnsNothing) {
  Rewards rewards;
  // Each entry between bars is one place, with coins before the slash and popularity after it, so
  // place 1 earns 100 coins and 150 points.
  rewards.Initialize("200/250|100/150|50/60|10/20|5/5");
  const std::vector<std::pair<int, std::pair<int, int>>> cases = {
      {0, {200, 250}}, {1, {100, 150}}, {4, {5, 5}}, {5, {0, 0}}, {-1, {0, 0}}, {1000, {0, 0}}};
  for (const auto& [place, expected] : cases) {
    SCOPED_TRACE(place);
    EXPECT_EQ(RaceRules::CoinReward(rewards, place), expected.first);
    EXPECT_EQ(RaceRules::PopularityReward(rewards, place), expected.second);
  }
}

TEST(RaceRulesTest, ClockPinsTurnClockwiseByTheElapsedShare) {
  struct Case {
    double remaining;
    int duration;
    float angle;
  };
  // With 900 of 3600 seconds left, three quarters have elapsed, so the pin stands at -270. A
  // finished race gives 0, not -360, as do a zero duration and a remaining time longer than the
  // duration.
  const Case cases[] = {{3600, 3600, 0}, {1800, 3600, -180}, {900, 3600, -270}, {0, 3600, 0},
                        {-5, 3600, 0},   {10, 0, 0},         {7200, 3600, 0}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RaceRules::ClockPinAngle(c.remaining, c.duration), c.angle) << c.remaining << " of " << c.duration;
  }
}

TEST(RaceRulesTest, PeerTextsReachALabelAsPlainCappedText) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  // The cap counts letters, not bytes. The direction override literal is split in two because a
  // hex escape would otherwise swallow the following c and d as digits.
  const std::vector<Case> cases = {
      {"plain", "Ayşe", "Ayşe"},
      {"markup", "<color=red>Big</color> Boss", "Big Boss"},
      {"unclosed markup", "Name<b", "Name"},
      {"control characters", "A\nB\tC\x1b", "ABC"},
      {"long", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMN"},
      {"long with letters of two bytes", "ğğğğğğğğğğğğğğğğ", "ğğğğğğğğğğğğğğ"},
      {"invalid UTF-8", std::string("ok\xff\xfe!"), "ok!"},
      {"direction override", "ab\xE2\x80\xAE" "cd", "abcd"},
      {"spaces", "  two   words  ", "two words"},
  };
  for (const Case& c : cases) EXPECT_EQ(RaceRules::PlainLabelText(c.text), c.shown) << c.name;
}

TEST(RaceRulesTest, RowsComeInRaceOrderWithTheirPlacesRewardsAndAtMostFive) {
  const auto player = [](const char* id, int score, int completedRank) {
    auto p = std::make_shared<Player>();
    p->userId = id;
    p->score = score;
    p->completedRank = completedRank;
    return p;
  };
  RoomValue room;
  room.maxScore = 30;
  // The list is out of order on purpose: the two finishers share a score, so completedRank alone
  // puts "first" ahead. Runners follow by score, and the tied pair keeps its order in the room.
  room.players = {player("runner25", 25, -1), player("second", 30, 1), player("runner0", 0, -1),
                  player("first", 30, 0),     player("tie-a", 12, -1),  player("tie-b", 12, -1)};
  Rewards rewards;
  rewards.Initialize("200/250|100/150|50/50|0/0|0/0");
  const std::vector<RaceRules::RowData> rows = RaceRules::RaceRows(room, rewards);
  const std::vector<std::string> order = {"first", "second", "runner25", "tie-a", "tie-b"};
  ASSERT_EQ(rows.size(), order.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_EQ(rows[i].player->userId, order[i]);
    EXPECT_EQ(rows[i].player->rank, static_cast<int>(i));
    EXPECT_EQ(rows[i].coinReward, rewards.coin[i]);
    EXPECT_EQ(rows[i].popularityReward, rewards.popularity[i]);
  }
  // Places are written to the shared players before or beyond the cut to five rows, so runner0
  // gets place 5 without a row.
  EXPECT_EQ(room.players[2]->rank, 5) << "the sixth player still has its place";
}

}  // namespace
