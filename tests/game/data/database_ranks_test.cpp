/*
 * Checks how the store loads its rank and avatar tables from saved or authored JSON, how
 * popularity points select a rank, and how claims and avatar updates are written back. Loading is
 * tested by restarting the store on prepared prefs and asset files; the rules for points and
 * claims are tested by assigning small hand-made tables to the running store. Results are read
 * both from memory and from the saved text, and a counter on the rank event shows when subscribers
 * are told. Authored files have to be replaced before the restart that reads them.
 */
#include "tests/game/data/database_test_fixture.h"
#include "tests/support/temp_directory.h"

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace DatabaseTests {
namespace {

using Fenra::PrefsHelper;
using Fenra::Classes::AvatarData;
using Fenra::Classes::RankData;
using Fenra::Classes::Reward;
using Fenra::Database::Database;
namespace Items = Fenra::Extensions::Database::ExtensionMethods;

// Rewards are held by shared pointer, so a copied RankData points at the same Reward objects as
// its source.
std::shared_ptr<Reward> MakeReward(ItemType type, int count) {
  auto reward = std::make_shared<Reward>();
  reward->type = type;
  reward->count = count;
  return reward;
}

// Builds a rank whose reward counts differ from each other: two rewards become 10 and 11 coins,
// two bonus rewards become 1 and 2 tickets.
RankData Rank(int rankID, int minScore, int maxScore, int bonusRewardPoint = 0, int rewards = 1, int bonusRewards = 1) {
  RankData rank;
  rank.rankID = rankID;
  rank.rankName = "Rank " + std::to_string(rankID);
  rank.minScore = minScore;
  rank.maxScore = maxScore;
  rank.bonusRewardPoint = bonusRewardPoint;
  // The list is created even when no reward is asked for, so a count of 0 gives an empty list and
  // not an absent one.
  rank.rewards.emplace();
  for (int i = 0; i < rewards; ++i) rank.rewards->push_back(MakeReward(ItemType::Coin, 10 + i));
  rank.bonusRewards.emplace();
  for (int i = 0; i < bonusRewards; ++i) rank.bonusRewards->push_back(MakeReward(ItemType::Ticket, 1 + i));
  return rank;
}

class DatabaseRanksTest : public DatabaseFixture {
 protected:
  // Destroys the store and creates a new one, as the next start of the game would.
  Database* Restart() {
    // The prefs are left alone, so whatever the old store saved is what the new one finds. Both
    // fixture pointers are replaced, and a pointer to a row taken before the restart must not be
    // used after it.
    Engine::Destroy(storeNode_);
    host_.Frame();
    storeNode_ = host_->CreateNode("Database");
    database_ = storeNode_->AddComponent<Database>();
    return database_;
  }

  // Authored tables of the test's own, in place of the shipped ones.
  void UseAuthoredTables(const std::string& ranks, const std::string& avatars) {
    std::filesystem::create_directories(assets_ / "tables");
    std::ofstream(assets_ / "tables/ranks.json") << ranks;
    std::ofstream(assets_ / "tables/avatars.json") << avatars;
    // The resource store is built once both files are in place. The running store keeps the tables
    // it has already loaded, so a test calls Restart to see these.
    ownResources_.emplace(assets_.Path());
    Engine::ResourceStore::SetCurrent(&*ownResources_);
  }

  // Bands include their minScore and exclude their maxScore, so 100 belongs to rank 11. The IDs
  // differ from the positions, which exposes a lookup that confuses the two. Nothing is saved by
  // this assignment.
  void UseBands() { database_->rankDatas = {Rank(10, 0, 100), Rank(11, 100, 250), Rank(12, 250, 500)}; }

  // Members are destroyed after this body has run, so the base fixture's store is made current
  // again before ownResources_ disappears.
  ~DatabaseRanksTest() override { Engine::ResourceStore::SetCurrent(&resources_); }

  TestSupport::TempDirectory assets_{"database-tables"};
  std::optional<Engine::ResourceStore> ownResources_;
};

TEST_F(DatabaseRanksTest, ShippedRankTableHasNineContiguousTranslatedRanks) {
  ASSERT_EQ(database_->rankDatas.size(), 9u);
  const auto translations = resources_.LoadJson("texts/translations.json");
  ASSERT_TRUE(translations.has_value());
  // Each rank has to start exactly where the one before it ended, beginning at 0, so no total
  // falls into a gap or into two ranks.
  int expectedMin = 0;
  for (std::size_t i = 0; i < database_->rankDatas.size(); ++i) {
    const RankData& rank = database_->rankDatas[i];
    SCOPED_TRACE(rank.rankName);
    EXPECT_EQ(rank.rankID, static_cast<int>(i));
    EXPECT_EQ(rank.minScore, expectedMin);
    EXPECT_GT(rank.maxScore, rank.minScore);
    expectedMin = rank.maxScore;
    ASSERT_TRUE(rank.rewards.has_value());
    ASSERT_TRUE(rank.bonusRewards.has_value());
    EXPECT_FALSE(rank.bonusRewards->empty());
    for (const auto& reward : *rank.rewards) {
      EXPECT_GT(reward->count, 0);
      EXPECT_FALSE(reward->hasTake);
    }
    // A translation is found by its default text, so renaming a rank in the table also needs a
    // matching row in the translations.
    const auto row = std::find_if(translations->begin(), translations->end(),
                                  [&rank](const auto& r) { return r["defaultText"] == rank.rankName; });
    ASSERT_NE(row, translations->end());
    EXPECT_EQ((*row)["translatedTexts"].size(), 7u);
  }
  // Nobody starts with a rank reward waiting.
  EXPECT_TRUE(database_->rankDatas[0].rewards->empty());
  // Rank 0 begins at 0 and is therefore reached without any popularity; a reward in it would be
  // waiting from the first start.
  EXPECT_FALSE(database_->HaveRankReward());
}

TEST_F(DatabaseRanksTest, ShippedAvatarTableHasUnlockedLockedAndHiddenAvatars) {
  const auto& avatars = database_->avatarDatas;
  ASSERT_GE(avatars.size(), 15u);
  std::set<int> indexes;
  int unlocked = 0;
  int hidden = 0;
  for (std::size_t i = 0; i < avatars.size(); ++i) {
    EXPECT_EQ(avatars[i].avatarIndex, static_cast<int>(i));
    indexes.insert(avatars[i].avatarIndex);
    if (!avatars[i].isLocked) ++unlocked;
    if (avatars[i].isHidden) {
      ++hidden;
      EXPECT_TRUE(avatars[i].isLocked) << i;
    }
  }
  EXPECT_FALSE(avatars[0].isLocked);
  EXPECT_GT(unlocked, 0);
  EXPECT_GT(hidden, 0);
  // Hidden avatars are also locked, so the two counts cannot overlap. The strict comparison
  // demands at least one avatar that is locked but still shown.
  EXPECT_LT(unlocked + hidden, static_cast<int>(avatars.size()));
  // The table and this constant have to change together when an avatar is added or removed.
  EXPECT_EQ(static_cast<int>(avatars.size()), Fenra::Database::GameServerManager::DefaultAvatarCount);
}

TEST_F(DatabaseRanksTest, FirstRunWritesBothAuthoredTablesAndRaisesTheRankEventOnce) {
  // With the prefs emptied, the restart finds no saved table and has to fall back on the authored
  // ones.
  store_.DeleteAll();
  int raised = 0;
  auto subscription = Database::onRankDataChanged.Subscribe([&raised] { ++raised; });
  Restart();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(PrefsHelper::RankData(), Fenra::Classes::ToJsonText(database_->rankDatas));
  EXPECT_EQ(PrefsHelper::AvatarData(), Fenra::Classes::ToJsonText(database_->avatarDatas));
  EXPECT_EQ(database_->rankDatas.size(), 9u);
}

TEST_F(DatabaseRanksTest, SavedTablesWinOverTheAuthoredOnesOfANewVersion) {
  // One claim and one unlocked avatar make the saved tables differ from the shipped ones, so the
  // checks at the end can tell which were loaded.
  database_->ClaimRankReward(1);
  database_->UpdateAvatarData(12, false, false);
  const std::string savedRanks = PrefsHelper::RankData();
  const std::string savedAvatars = PrefsHelper::AvatarData();

  UseAuthoredTables(R"([{"rankID":0,"rankName":"Only","minScore":0,"maxScore":10,"bonusRewardPoint":0,
                         "rewards":[],"bonusRewards":[]}])",
                    R"([{"avatarIndex":0,"isLocked":true,"isHidden":true}])");
  int raised = 0;
  auto subscription = Database::onRankDataChanged.Subscribe([&raised] { ++raised; });
  Restart();

  // The event belongs to the first run; loading a table that was already saved does not raise it.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Fenra::Classes::ToJsonText(database_->rankDatas), savedRanks);
  EXPECT_EQ(Fenra::Classes::ToJsonText(database_->avatarDatas), savedAvatars);
  EXPECT_TRUE((*database_->GetRankData(1)->rewards)[0]->hasTake);
  EXPECT_FALSE(database_->GetAvatarData(12)->isLocked);
}

TEST_F(DatabaseRanksTest, AnUnreadableSavedTableIsKeptAsideAndTheAuthoredOneIsUsed) {
  UseAuthoredTables(R"([{"rankID":4,"rankName":"Only","minScore":0,"maxScore":10,"bonusRewardPoint":0,
                         "rewards":[],"bonusRewards":[]}])",
                    R"([{"avatarIndex":3,"isLocked":false,"isHidden":false}])");
  // Two kinds of unusable text are covered: one that is not JSON at all, and one that parses but
  // holds no rows.
  PrefsHelper::SetRankData("{not json");
  PrefsHelper::SetAvatarData("[]");
  Restart();

  ASSERT_EQ(database_->rankDatas.size(), 1u);
  EXPECT_EQ(database_->rankDatas[0].rankID, 4);
  ASSERT_EQ(database_->avatarDatas.size(), 1u);
  EXPECT_EQ(database_->avatarDatas[0].avatarIndex, 3);
  // The old text is kept under the usual key with a time appended. A literal can match that suffix
  // only while the test's clock stands still.
  EXPECT_EQ(store_.GetString("RankData.unreadable-20300405T060708"), "{not json");
  EXPECT_EQ(store_.GetString("AvatarData.unreadable-20300405T060708"), "[]");
  EXPECT_EQ(PrefsHelper::RankData(), Fenra::Classes::ToJsonText(database_->rankDatas));
  EXPECT_EQ(PrefsHelper::AvatarData(), Fenra::Classes::ToJsonText(database_->avatarDatas));
  EXPECT_GE(log_.CountErrors(), 2);
}

TEST_F(DatabaseRanksTest, RankLookupTakesTheHoldingRankPlusTheStepClampedToTheLast) {
  UseBands();
  struct Case {
    int point;
    int plusIndex;
    int rankID;
  };
  // The rank holding the points is found first, then the step is added and limited to the last
  // position. For 99 + 1 that is position 0, then 1, giving rank 11; for 499 + 1 it is position 2,
  // then 3 cut back to 2, giving rank 12. Points that no band holds, such as 600 or -5, count from
  // the first rank, so 600 + 1 gives rank 11 and -5 + 5 gives rank 12.
  const Case cases[] = {
      {0, 0, 10},   {99, 0, 10},  {100, 0, 11}, {99, 1, 11}, {249, 1, 12}, {499, 1, 12},
      {499, 0, 12}, {600, 0, 10}, {600, 1, 11}, {-5, 0, 10}, {-5, 5, 12},
  };
  for (const Case& c : cases) {
    const RankData* rank = database_->GetRankData(c.point, c.plusIndex);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankID, c.rankID) << c.point << " + " << c.plusIndex;
  }
  // With a single argument the lookup goes by rankID, neither by points nor by position: 1 finds
  // nothing here although a second row exists.
  ASSERT_NE(database_->GetRankData(11), nullptr);
  EXPECT_EQ(database_->GetRankData(11)->minScore, 100);
  EXPECT_EQ(database_->GetRankData(1), nullptr);
}

TEST_F(DatabaseRanksTest, AnEmptyRankTableGivesNoRankWithAnError) {
  database_->rankDatas.clear();
  EXPECT_EQ(database_->GetRankData(10, 0), nullptr);
  // Counted before HaveRankReward is called, so the one error belongs to the lookup.
  EXPECT_EQ(log_.CountErrors(), 1);
  EXPECT_FALSE(database_->HaveRankReward());
}

TEST_F(DatabaseRanksTest, ReachedRanksWithUnclaimedRewardsAreWaiting) {
  struct Case {
    const char* name;
    std::vector<RankData> table;
    int popularity;
    bool waiting;
  };
  // Puts new Reward objects in the list instead of setting hasTake on the old ones, which a copy
  // of the rank held elsewhere would share.
  const auto claimed = [](RankData rank) {
    for (auto& r : *rank.rewards) r = std::make_shared<Reward>(Reward{r->count, true, r->type});
    return rank;
  };
  // A rank counts as reached from its minScore, or from its bonus point when that is above 0: with
  // 300 and 200, a popularity of 200 is enough and 199 is not. Bonus rewards wait from the bonus
  // point alone, so a point of 50 makes them wait at 50 but not at 49. Where a second rank is
  // under test, rank 0 is already claimed, so it cannot be the one that answers.
  const Case cases[] = {
      {"a rank from 0 is always reached", {Rank(0, 0, 100, 0, 1, 0)}, 0, true},
      {"a rank above the popularity is not", {claimed(Rank(0, 0, 100, 0, 1, 0)), Rank(1, 300, 500, 0)}, 299, false},
      {"its bonus point reaches a rank early", {claimed(Rank(0, 0, 100, 0, 1, 0)), Rank(1, 300, 500, 200, 1, 0)}, 200, true},
      {"but not before the bonus point", {claimed(Rank(0, 0, 100, 0, 1, 0)), Rank(1, 300, 500, 200, 1, 0)}, 199, false},
      {"a bonus point of 0 reaches nothing", {claimed(Rank(0, 0, 100, 0, 1, 0)), Rank(1, 300, 500, 0, 1, 0)}, 250, false},
      {"bonus rewards wait once the bonus point is reached", {claimed(Rank(0, 0, 100, 50, 1, 1))}, 50, true},
      {"and not before", {claimed(Rank(0, 0, 100, 50, 1, 1))}, 49, false},
      {"everything claimed", {claimed(Rank(0, 0, 100, 0, 2, 0))}, 80, false},
  };
  for (const Case& c : cases) {
    database_->rankDatas = c.table;
    Items::SetCount(ItemType::PopularityPoint, c.popularity);
    EXPECT_EQ(database_->HaveRankReward(), c.waiting) << c.name;
  }
}

TEST_F(DatabaseRanksTest, ClaimingMarksEveryRewardTakenAndSavesAfterTheEvent) {
  // Rank 0 has nothing to give, and 160 is past both the minScore of 100 and the bonus point of
  // 150. Rank 1 therefore has both lists waiting, and each claim settles one of them.
  database_->rankDatas = {Rank(0, 0, 100, 0, 0, 0), Rank(1, 100, 250, 150, 2, 2)};
  Items::SetCount(ItemType::PopularityPoint, 160);
  const int coins = Items::Count(ItemType::Coin);
  // Holds the saved table as it stood during each event. A subscriber that reads the prefs at that
  // moment still gets the state from before the claim.
  std::vector<std::string> seenBySubscriber;
  auto subscription =
      Database::onRankDataChanged.Subscribe([&seenBySubscriber] { seenBySubscriber.push_back(PrefsHelper::RankData()); });
  const std::string before = PrefsHelper::RankData();

  database_->ClaimRankReward(1);
  const RankData* rank = database_->GetRankData(1);
  for (const auto& reward : *rank->rewards) EXPECT_TRUE(reward->hasTake);
  for (const auto& reward : *rank->bonusRewards) EXPECT_FALSE(reward->hasTake);
  // The bonus rewards still wait at 160 popularity.
  EXPECT_TRUE(database_->HaveRankReward());
  // Raised before the table is written.
  EXPECT_EQ(seenBySubscriber, std::vector<std::string>{before});
  // Parsing the saved text again proves that the marks reached the prefs and not just memory. The
  // second reward is inspected because marking only the first would be an easy mistake.
  const auto saved = Fenra::Classes::ParseJsonText<std::vector<RankData>>(PrefsHelper::RankData());
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE((*(*saved)[1].rewards)[1]->hasTake);
  EXPECT_FALSE((*(*saved)[1].bonusRewards)[0]->hasTake);

  database_->ClaimRankBonusReward(1);
  EXPECT_FALSE(database_->HaveRankReward());
  EXPECT_EQ(seenBySubscriber.size(), 2u);
  const auto savedAgain = Fenra::Classes::ParseJsonText<std::vector<RankData>>(PrefsHelper::RankData());
  ASSERT_TRUE(savedAgain.has_value());
  EXPECT_TRUE((*(*savedAgain)[1].bonusRewards)[1]->hasTake);
  // The caller grants the items.
  EXPECT_EQ(Items::Count(ItemType::Coin), coins);
}

TEST_F(DatabaseRanksTest, EachClaimTakesItsOwnListOfTheRankOnlyAndNamesItselfWhenTheRankIsUnknown) {
  // Member pointers let both claim methods go through the same checks, with the claimed and the
  // untouched list trading places.
  struct Case {
    const char* name;
    void (Database::*claim)(int);
    Fenra::Classes::RewardList RankData::*claimed;
    Fenra::Classes::RewardList RankData::*untouched;
  };
  const Case cases[] = {
      {"ClaimRankReward", &Database::ClaimRankReward, &RankData::rewards, &RankData::bonusRewards},
      {"ClaimRankBonusReward", &Database::ClaimRankBonusReward, &RankData::bonusRewards, &RankData::rewards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because the claim before it has marked rewards in the old table.
    database_->rankDatas = {Rank(0, 0, 100, 0, 2, 2), Rank(1, 100, 250, 150, 2, 2)};
    // A hole in the claimed list is passed over.
    ((database_->rankDatas[1]).*c.claimed)->push_back(nullptr);
    int raised = 0;
    auto subscription = Database::onRankDataChanged.Subscribe([&raised] { ++raised; });
    log_.Clear();

    std::invoke(c.claim, database_, 1);
    EXPECT_EQ(raised, 1);
    const auto saved = Fenra::Classes::ParseJsonText<std::vector<RankData>>(PrefsHelper::RankData());
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 2u);
    // The table in memory and the one read back from the prefs have to pass the same checks.
    const std::vector<RankData>* tables[] = {&database_->rankDatas, &*saved};
    for (const std::vector<RankData>* table : tables) {
      const RankData& rank = (*table)[1];
      // Two rewards plus the hole make three entries; the hole must be neither dropped by the
      // claim nor lost on the way through JSON.
      ASSERT_EQ(((rank).*c.claimed)->size(), 3u);
      for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE((*((rank).*c.claimed))[i]->hasTake) << i;
      EXPECT_EQ((*((rank).*c.claimed))[2], nullptr);
      for (const auto& reward : *((rank).*c.untouched)) EXPECT_FALSE(reward->hasTake);
      // Another rank's lists stay as they were.
      for (const auto& reward : *(*table)[0].rewards) EXPECT_FALSE(reward->hasTake);
      for (const auto& reward : *(*table)[0].bonusRewards) EXPECT_FALSE(reward->hasTake);
    }
    EXPECT_EQ(log_.CountErrors(), 0);

    const std::string before = PrefsHelper::RankData();
    std::invoke(c.claim, database_, 7);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(PrefsHelper::RankData(), before);
    // Comparing the whole list shows that the unknown rank caused exactly one error and that the
    // successful claim before it logged none.
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{std::string(c.name) + ": no rank 7"});
  }
}

TEST_F(DatabaseRanksTest, ClaimsAndUpdatesOfUnknownRowsChangeNothing) {
  const std::string ranks = PrefsHelper::RankData();
  const std::string avatars = PrefsHelper::AvatarData();
  int raised = 0;
  auto subscription = Database::onRankDataChanged.Subscribe([&raised] { ++raised; });
  database_->ClaimRankReward(99);
  database_->ClaimRankBonusReward(99);
  database_->UpdateAvatarData(99, false, false);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(PrefsHelper::RankData(), ranks);
  EXPECT_EQ(PrefsHelper::AvatarData(), avatars);
  // Each of the three calls reports its unknown row once.
  EXPECT_EQ(log_.CountErrors(), 3);
}

// A band whose maxScore is not above its minScore holds no total and has no width for the popularity
// ring to divide by: the table loads without it, whether authored or saved.
TEST_F(DatabaseRanksTest, RankBandsWithoutWidthAreRefusedWhenTheTableLoads) {
  // Rank 1 runs from 100 to 100 and rank 2 from 100 to 60, so both are dropped. Ranks 0 and 3 meet
  // at 100, which leaves the remaining table without a gap.
  const std::string bands = Fenra::Classes::ToJsonText(
      std::vector<RankData>{Rank(0, 0, 100), Rank(1, 100, 100), Rank(2, 100, 60), Rank(3, 100, 250)});
  // Reads database_ at the time of the call, so after a restart it lists the ranks of the new
  // store.
  const auto kept = [this] {
    std::vector<int> ids;
    for (const RankData& rank : database_->rankDatas) ids.push_back(rank.rankID);
    return ids;
  };

  UseAuthoredTables(bands, R"([{"avatarIndex":0,"isLocked":false,"isHidden":false}])");
  store_.DeleteAll();
  log_.Clear();
  Restart();
  EXPECT_EQ(kept(), (std::vector<int>{0, 3}));
  EXPECT_EQ(log_.CountErrors(), 2);
  EXPECT_TRUE(log_.Contains("rank 1 is refused", Engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("rank 2 is refused", Engine::LogLevel::Error));
  EXPECT_EQ(PrefsHelper::RankData(), Fenra::Classes::ToJsonText(database_->rankDatas))
      << "the first run saves the authored table without the refused bands";

  PrefsHelper::SetRankData(bands);
  log_.Clear();
  Restart();
  EXPECT_EQ(kept(), (std::vector<int>{0, 3}));
  // The saved text still contains both bands, so they are refused and logged again whenever it is
  // loaded.
  EXPECT_EQ(log_.CountErrors(), 2);
  EXPECT_EQ(PrefsHelper::RankData(), bands) << "loading rewrites no saved table";
}

TEST_F(DatabaseRanksTest, ATableOfOnlyRefusedBandsIsEmptyAndNotSaved) {
  // A band from 50 to 50 is the only row, so refusing it leaves nothing to save. With no key
  // written, the next start goes back to the authored table.
  UseAuthoredTables(Fenra::Classes::ToJsonText(std::vector<RankData>{Rank(0, 50, 50)}),
                    R"([{"avatarIndex":0,"isLocked":false,"isHidden":false}])");
  store_.DeleteAll();
  Restart();
  EXPECT_TRUE(database_->rankDatas.empty());
  EXPECT_FALSE(store_.HasKey("RankData"));
}

TEST_F(DatabaseRanksTest, AvatarUpdatesAreSavedAndSurviveARestart) {
  ASSERT_NE(database_->GetAvatarData(16), nullptr);
  EXPECT_TRUE(database_->GetAvatarData(16)->isHidden);
  int raised = 0;
  auto subscription = Database::onRankDataChanged.Subscribe([&raised] { ++raised; });

  // The two flags are given as locked, then hidden; this call clears both for an avatar that the
  // shipped table hides.
  database_->UpdateAvatarData(16, false, false);
  EXPECT_FALSE(database_->GetAvatarData(16)->isLocked);
  const auto saved = Fenra::Classes::ParseJsonText<std::vector<AvatarData>>(PrefsHelper::AvatarData());
  ASSERT_TRUE(saved.has_value());
  // Indexing by 16 works because the shipped avatars are stored in the order of their avatarIndex.
  EXPECT_FALSE((*saved)[16].isLocked);
  EXPECT_FALSE((*saved)[16].isHidden);
  // Avatar changes are saved without raising the rank event.
  EXPECT_EQ(raised, 0);

  Restart();
  EXPECT_FALSE(database_->GetAvatarData(16)->isLocked);
  EXPECT_FALSE(database_->GetAvatarData(16)->isHidden);
  // The neighbouring row is still hidden, so the update touched the requested avatar and not the
  // ones after it.
  EXPECT_TRUE(database_->GetAvatarData(17)->isHidden);
  EXPECT_EQ(database_->GetAvatarData(99), nullptr);
}

}  // namespace
}  // namespace DatabaseTests
