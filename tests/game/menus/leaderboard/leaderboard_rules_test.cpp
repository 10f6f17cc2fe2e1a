/*
 * Runs the leaderboard rules on hand-made entries and texts, without a scene or a server.
 * RankCurrentBoard changes both the list and the player's entry in place, so the table cases work
 * on copies and compare the resulting owners, scores and ranks. The other two rules turn text from
 * other clients into an avatar index within the table and a short name without tags.
 */
#include "game/menus/leaderboard/leaderboard_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::Classes::LeaderboardRecord;
namespace Rules = Fenra::LeaderboardRules;

constexpr const char* kMe = "me";

// The rank defaults to 0 for listed entries because ranking numbers them afresh. Player entries
// are made with an empty owner, so finding kMe in a result shows that ranking filled in the
// account's id.
LeaderboardRecord Entry(std::string owner, int score, int perfect, int rank = 0) {
  LeaderboardRecord entry;
  entry.ownerID = std::move(owner);
  entry.score = score;
  entry.rank = rank;
  entry.meta.perfectCount = perfect;
  entry.meta.username = entry.ownerID;
  return entry;
}

struct RankingCase {
  const char* name;
  std::vector<LeaderboardRecord> list;  // as the server listed it, best first
  LeaderboardRecord player;             // the player's fresh entry, with the server's rank
  std::vector<std::string> owners;      // the ranked list, by owner
  std::vector<int> scores;
  // The player's place in the ranked list, or the server's rank unchanged when the player did not
  // get into it.
  int playerRank;
};

class CurrentBoardRanking : public ::testing::TestWithParam<RankingCase> {};

TEST_P(CurrentBoardRanking, ReplacesSortsAndRenumbers) {
  const RankingCase& c = GetParam();
  std::vector<LeaderboardRecord> list = c.list;
  LeaderboardRecord player = c.player;
  Rules::RankCurrentBoard(list, player, kMe);
  std::vector<std::string> owners;
  std::vector<int> scores;
  for (std::size_t i = 0; i < list.size(); ++i) {
    owners.push_back(list[i].ownerID);
    scores.push_back(list[i].score);
    // Places count from 1 without gaps, also for entries with equal scores.
    EXPECT_EQ(list[i].rank, static_cast<int>(i) + 1) << "place " << i;
  }
  EXPECT_EQ(owners, c.owners);
  EXPECT_EQ(scores, c.scores);
  EXPECT_EQ(player.rank, c.playerRank);
}

// Entering the list goes by score plus perfect count: 505 + 5 equals 500 + 10 and replaces the
// last entry, while 505 + 4 is 509, below 510, and does not. Sorting goes by score first and uses
// the perfect count for ties, so 501 with 0 stands above 500 with 999.
const RankingCase kRankingCases[] = {
    {"EqualSumsReplaceTheLastEntry",
     {Entry("a", 900, 0), Entry("b", 700, 0), Entry("c", 500, 10)},
     Entry("", 505, 5, 41),
     {"a", "b", kMe},
     {900, 700, 505},
     3},
    {"APlayerBelowTheLastKeepsTheListAndTheServersRank",
     {Entry("a", 900, 0), Entry("c", 500, 10), Entry("b", 700, 0)},
     Entry("", 505, 4, 57),
     {"a", "b", "c"},
     {900, 700, 500},
     57},
    {"AStrongerPlayerMovesUpToItsPlace",
     {Entry("a", 900, 0), Entry("b", 700, 0), Entry("c", 300, 0)},
     Entry("", 800, 0, 2),
     {"a", kMe, "b"},
     {900, 800, 700},
     2},
    {"ScoreTiesAreBrokenByThePerfectCount",
     {Entry("three", 500, 3), Entry("seven", 500, 7)},
     Entry("", 10, 0, 90),
     {"seven", "three"},
     {500, 500},
     90},
    {"ThePerfectCountOnlyBreaksTies",
     {Entry("many", 500, 999), Entry("more", 501, 0), Entry("c", 400, 0)},
     Entry("", 10, 0, 90),
     {"more", "many", "c"},
     {501, 500, 400},
     90},
    {"EqualKeysKeepTheServersOrder",
     {Entry("x", 500, 3), Entry("y", 500, 3), Entry("z", 500, 3), Entry("w", 600, 0)},
     Entry("", 10, 0, 90),
     {"w", "x", "y", "z"},
     {600, 500, 500, 500},
     90},
    {"AnEmptyListIsThePlayersEntry", {}, Entry("", 120, 2, 7), {kMe}, {120}, 1},
    {"AnOwnEntryAlreadyListedTakesTheFreshEntryInItsPlace",
     {Entry("a", 900, 0), Entry(kMe, 600, 0), Entry("c", 500, 0)},
     Entry("", 650, 2, 2),
     {"a", kMe, "c"},
     {900, 650, 500},
     2},
};

// GoogleTest builds the test names from these, so each case needs a unique name made of letters
// and digits.
std::string CaseName(const ::testing::TestParamInfo<RankingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(LeaderboardRulesTest, CurrentBoardRanking, ::testing::ValuesIn(kRankingCases), CaseName);

TEST(LeaderboardRulesTest, AnOwnEntryIsFoundOnlyByTheAccountsOwnerId) {
  // Without a known account nothing is taken for the player's own entry.
  std::vector<LeaderboardRecord> list = {Entry("", 900, 0), Entry("b", 300, 0)};
  // The player's 400 replaces the last entry's 300. Were the empty owner matched with the empty
  // account id, the 900 would be overwritten instead.
  LeaderboardRecord player = Entry("", 400, 0, 2);
  Rules::RankCurrentBoard(list, player, "");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].score, 900);
  EXPECT_EQ(list[1].score, 400);
  EXPECT_EQ(player.rank, 2);
}

// A table of 18 has the indexes 0 to 17. A readable number that is too high gives 17 and a
// negative one gives 0. Text that is not a plain whole number gives 0, and so does 99999999999,
// which is too large for an int.
TEST(LeaderboardRulesTest, AvatarTextsOfOtherClientsNameAnAvatarOfTheTable) {
  struct Case {
    const char* text;
    int avatar;
  };
  const Case cases[] = {
      {"7", 7},   {"0", 0},   {"17", 17},  {"18", 17},         {"4000", 17},
      {"-3", 0},  {"", 0},    {"abc", 0},  {"7x", 0},          {" 7", 0},
      {"+7", 0},  {"7.5", 0}, {"0x1", 0},  {"99999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Rules::AvatarIndexOf(c.text, 18), c.avatar) << "'" << c.text << "'";
  EXPECT_EQ(Rules::AvatarIndexOf("5", 0), 0) << "an empty table";
}

// Tags are removed with their brackets, a line break is dropped without leaving a space, and 26
// letters are cut to 14. Letters outside ASCII stay whole.
TEST(LeaderboardRulesTest, NamesOfOtherClientsArePlainCappedText) {
  EXPECT_EQ(Rules::RowName("<color=red>Big</color> Boss"), "Big Boss");
  EXPECT_EQ(Rules::RowName("<sprite=3>"), "");
  EXPECT_EQ(Rules::RowName("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMN");
  EXPECT_EQ(Rules::RowName("Line\nbreak"), "Linebreak");
  EXPECT_EQ(Rules::RowName("Ayşe"), "Ayşe");
}

}  // namespace
