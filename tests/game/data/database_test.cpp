/*
 * Exercises the data store's lookups without a server: finding a level list by mode and group ID,
 * asking that list for the next level, and turning remote price texts into item prices. The
 * fixture puts the store on a node of its own and hangs the groups below it or, to provoke a miss,
 * elsewhere. Captured log lines are checked beside the results, because a failed lookup or price
 * shows itself as an error line plus a null or zero result. The price parser is static and is
 * tested without the fixture.
 */
#include "game/data/database.h"

#include "engine/node.h"
#include "game/core/remote_config_manager.h"
#include "game/data/level_data_group.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Fenra::Classes::ItemPrice;
using Fenra::Classes::LevelData;
using Fenra::Database::Database;
using Fenra::GameMode::LevelDataGroup;
using Mode = Enums::GameMode::GameMode;

// A progress list whose next level is whatever the test puts there.
class NextLevelGroup final : public LevelDataGroup {
 public:
  std::shared_ptr<LevelData> next;
  std::shared_ptr<LevelData> NextLevel() override { return next; }
};

class DatabaseTest : public ::testing::Test {
 protected:
  DatabaseTest() {
    storeNode_ = host_->CreateNode("Database");
    database_ = storeNode_->AddComponent<Database>();
  }

  // Each group gets a child node of its own, so a test can switch one off, or pass a parent
  // outside the store's subtree, without touching the others.
  NextLevelGroup* AddGroup(Engine::Node* parent, const std::string& name, Mode mode, std::string groupID) {
    auto* group = parent->AddChild(name)->AddComponent<NextLevelGroup>();
    group->gameMode = mode;
    group->groupID = std::move(groupID);
    return group;
  }

  // Declared before the host, so it is destroyed after it and still captures what components log
  // while they are torn down.
  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  Engine::Node* storeNode_ = nullptr;
  Database* database_ = nullptr;
};

TEST_F(DatabaseTest, GroupLookupTakesTheFirstActiveExactMatchUnderTheStoreInSceneOrder) {
  NextLevelGroup* inactive = AddGroup(storeNode_, "Inactive", Mode::ZazirAvEzi, "Science");
  inactive->GetNode()->SetActive(false);
  Engine::Node* wheel = storeNode_->AddChild("Wheel");
  // Scene order here means depth first: this group lies one level deeper than ScienceAgain but
  // comes before it. A search level by level would return the direct child instead.
  NextLevelGroup* nested = AddGroup(wheel, "Science", Mode::ZazirAvEzi, "Science");
  NextLevelGroup* later = AddGroup(storeNode_, "ScienceAgain", Mode::ZazirAvEzi, "Science");
  NextLevelGroup* main = AddGroup(storeNode_, "Main", Mode::Main, "");
  // Mode and ID match the FastFame lookup below, but the node is outside the store's subtree, so
  // that lookup must give null.
  AddGroup(host_->CreateNode("Elsewhere"), "FastFame", Mode::FastFame, "");

  EXPECT_EQ(database_->GetLevelDataGroup(Mode::ZazirAvEzi, "Science"), nested);
  EXPECT_EQ(database_->GetLevelDataGroup(Mode::Main, ""), main);
  EXPECT_EQ(database_->GetLevelDataGroup(Mode::ZazirAvEzi, "science"), nullptr);
  EXPECT_EQ(database_->GetLevelDataGroup(Mode::Main, "Science"), nullptr);
  EXPECT_EQ(database_->GetLevelDataGroup(Mode::FastFame, ""), nullptr);

  // Switching off the parent is enough to hide the nested group, whose own node was never switched
  // off, so the next match takes over.
  wheel->SetActive(false);
  EXPECT_EQ(database_->GetLevelDataGroup(Mode::ZazirAvEzi, "Science"), later);
}

TEST_F(DatabaseTest, NextLevelForwardsToTheGroup) {
  NextLevelGroup* group = AddGroup(storeNode_, "Main", Mode::Main, "");
  group->next = std::make_shared<LevelData>();
  group->next->levelIndex = 12;
  EXPECT_EQ(database_->NextLevel(Mode::Main, ""), group->next);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(DatabaseTest, NextLevelOfAMissingGroupLogsTheModeAndGroupAndGivesNull) {
  // A group of another mode is present, so the miss comes from the comparison and not from an
  // empty store.
  AddGroup(storeNode_, "Main", Mode::Main, "");
  EXPECT_EQ(database_->NextLevel(Mode::ZazirAvEzi, "Science"), nullptr);
  EXPECT_TRUE(log_.Contains("Level Data Not Found Game Mode : ZazirAvEzi Group ID : Science", Engine::LogLevel::Error));
}

TEST_F(DatabaseTest, HintPricesAreTheFirstAndThirdNumberOfTheirRemoteTexts) {
  auto* config = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
  struct Case {
    ItemType type;
    int price;
    int tenPrice;
  };
  // No field of the config component is set, so these numbers come from its built-in texts.
  const Case defaults[] = {
      {ItemType::Hint_Remove, 20, 180},
      {ItemType::Hint_Double_Point, 50, 450},
      {ItemType::Hint_Extra_Move, 40, 360},
      {ItemType::Hint_Fifty_Fifty, 40, 360},
  };
  for (const Case& c : defaults) {
    const ItemPrice price = database_->GetConsumablePrice(c.type);
    EXPECT_EQ(price.price, c.price) << ToString(c.type);
    EXPECT_EQ(price.tenPrice, c.tenPrice) << ToString(c.type);
    EXPECT_EQ(price.type, ItemType::Coin) << ToString(c.type);
  }
  // This price was already read once in the loop as 40 and 360. Getting 7 and 63 now shows that
  // the text is read on each call and not cached.
  config->ExtraMove_Booster_Price = " 7 , 1 , 63 ";
  const ItemPrice spaced = database_->GetConsumablePrice(ItemType::Hint_Extra_Move);
  EXPECT_EQ(spaced.price, 7);
  EXPECT_EQ(spaced.tenPrice, 63);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(DatabaseTest, OtherItemTypesLogConsumablePriceNotFoundAndCostNothing) {
  host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
  for (const ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::Hint_Double_Point_Remaining_Usage}) {
    // Cleared per type, because the check below compares the whole error list with exactly one
    // line.
    log_.Clear();
    const ItemPrice price = database_->GetConsumablePrice(type);
    EXPECT_EQ(price.price, 0) << ToString(type);
    EXPECT_EQ(price.tenPrice, 0) << ToString(type);
    EXPECT_EQ(log_.Errors(), std::vector<std::string>{"Consumable Price Not Found"}) << ToString(type);
  }
}

TEST_F(DatabaseTest, PriceTextOfAnotherFormCostsNothingAndIsLogged) {
  auto* config = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
  // Two numbers are one short, so the whole text is refused: the price is 0 and not the readable
  // 20.
  config->Delete_Booster_Price = "20,100";
  const ItemPrice price = database_->GetConsumablePrice(ItemType::Hint_Remove);
  EXPECT_EQ(price.price, 0);
  EXPECT_EQ(price.tenPrice, 0);
  EXPECT_EQ(log_.CountErrors(), 1);
}

TEST(DatabasePriceTextTest, ReadsExactlyThreeIntegers) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> expected;
  };
  // The limits of int are accepted and one above the maximum is refused, not wrapped. The minimum
  // is written as a subtraction because 2147483648 does not fit an int literal, which would change
  // the type of the pair.
  const Case cases[] = {
      {"20,100,180", std::pair{20, 180}},
      {" 20 ,\t100, 180 ", std::pair{20, 180}},
      {"+5,0,-3", std::pair{5, -3}},
      {"2147483647,0,-2147483648", std::pair{2147483647, -2147483647 - 1}},
      {"", std::nullopt},
      {"20,100", std::nullopt},
      {"20,100,180,5", std::nullopt},
      {"20,,180", std::nullopt},
      {"20,100,18x", std::nullopt},
      {"20.5,100,180", std::nullopt},
      {"2147483648,0,0", std::nullopt},
      {"+-5,0,0", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto price = Database::ParseConsumablePrice(c.text);
    ASSERT_EQ(price.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (price) {
      EXPECT_EQ(price->price, c.expected->first) << c.text;
      EXPECT_EQ(price->tenPrice, c.expected->second) << c.text;
    }
  }
}

}  // namespace
