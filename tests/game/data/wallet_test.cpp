/*
 * Exercises the wallet through its item functions and checks both the values returned and the JSON
 * text left in the store. The wallet is state shared by the whole process and loaded on first use,
 * so the fixture unloads it around each test, and Reload() makes the next call read the store
 * again. First use of an item creates and saves an entry from the remote settings or the built-in
 * values; later calls work on that entry. ChangeLog listens for the event that count changes
 * raise.
 */
#include "game/data/wallet.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Engine::DateTime;
using Fenra::Database::Wallet::Wallet;
using namespace Fenra::Extensions::Database::ExtensionMethods;

// Each test starts with an empty in-memory store, an unloaded wallet and a manual clock.
class WalletTest : public ::testing::Test {
 protected:
  // The store and the clock go in before the unload, so whatever the wallet reads next comes from
  // this test.
  WalletTest() {
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    previousClock_ = Engine::DateTimeSource::SetCurrent(&clock_);
    Wallet::Unload();
  }
  ~WalletTest() override {
    // Unloading comes first so that no entries from this test remain when the former store is
    // back.
    Wallet::Unload();
    Engine::DateTimeSource::SetCurrent(previousClock_);
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  Fenra::RemoteConfigManager* AddRemote() {
    return host_.Get().CreateNode("RemoteConfig")->AddComponent<Fenra::RemoteConfigManager>();
  }
  std::string Saved() const { return store_.GetString("Wallet"); }

  // The wallet as saved, loaded again.
  void Reload() { Wallet::Unload(); }

  // Members are destroyed in reverse order, so the host and its nodes go before the clock, the
  // store and the log.
  TestSupport::CaptureLog log_;
  Engine::PrefsStore store_;
  Engine::ManualDateTimeSource clock_{*DateTime::Make(2030, 4, 5, 6, 7, 8)};
  TestSupport::TestHost host_;
  Engine::PrefsStore* previousStore_ = nullptr;
  const Engine::DateTimeSource* previousClock_ = nullptr;
};

// Records onChanged with the count and the saved text each handler saw.
class ChangeLog {
 public:
  struct Change {
    ItemType type;
    int count;
    std::string saved;
  };
  ChangeLog()
      : subscription_(Wallet::onChanged.Subscribe([this](ItemType type) {
          // Count and text are taken inside the handler, which shows whether the save came before
          // the event. -999 marks a type with no entry.
          changes.push_back({type, Wallet::GetItem(type) != nullptr ? Wallet::GetItem(type)->value : -999,
                             Engine::PrefsStore::Current()->GetString("Wallet")});
        })) {}
  // The handler holds this object's address, so a copy would leave its events going to the
  // original.
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;

  std::vector<ItemType> Types() const {
    std::vector<ItemType> types;
    for (const auto& c : changes) types.push_back(c.type);
    return types;
  }

  std::vector<Change> changes;

 private:
  // Declared after changes, so it is destroyed before the vector the handler writes to.
  Engine::Subscription subscription_;
};

TEST_F(WalletTest, FirstCountOfCoinIsTheRemoteInitialCoinAndSavesWithoutAnEvent) {
  AddRemote()->InitialCoin = 250;
  ChangeLog events;

  EXPECT_EQ(Count(ItemType::Coin), 250);
  EXPECT_EQ(Saved(), R"([{"type":0,"value":250,"cacheValue":0,"max":0}])");
  EXPECT_TRUE(events.changes.empty());
}

TEST_F(WalletTest, FirstUseValuesFollowTheRemoteSettingsOfThatMoment) {
  auto* remote = AddRemote();
  remote->InitialCoin = 120;
  remote->BoosterInitialFreePcs = 4;
  remote->TicketInitialMax = 6;
  struct Case {
    ItemType type;
    int value;
    int max;
  };
  // InitialCoin sets the coins, and TicketInitialMax sets both the value and the max of the
  // ticket. BoosterInitialFreePcs goes to four hint types, while Hint_Double_Point_Remaining_Usage
  // starts at 0.
  const Case cases[] = {
      {ItemType::Coin, 120, 0},
      {ItemType::RemoveAds, 0, 0},
      {ItemType::Vip, 0, 0},
      {ItemType::Star, 0, 0},
      {ItemType::Hint_Remove, 4, 0},
      {ItemType::Hint_Double_Point, 4, 0},
      {ItemType::Hint_Double_Point_Remaining_Usage, 0, 0},
      {ItemType::Hint_Extra_Move, 4, 0},
      {ItemType::Ticket, 6, 6},
      {ItemType::Hint_Fifty_Fifty, 4, 0},
      {ItemType::PopularityPoint, 0, 0},
      {ItemType::PerfectAnswer, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    // Max comes first, so it is the call that creates the entry, and it must fill in the value as
    // well.
    EXPECT_EQ(Max(c.type), c.max);
    EXPECT_EQ(Count(c.type), c.value);
    EXPECT_EQ(CacheCount(c.type), 0);
  }
  Reload();
  for (const auto& c : cases) EXPECT_EQ(Count(c.type), c.value) << ToString(c.type);
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(WalletTest, SavedFormListsEntriesInOrderOfFirstUse) {
  EXPECT_EQ(Count(ItemType::Coin), 100);
  EXPECT_EQ(Max(ItemType::Ticket), 5);
  EXPECT_EQ(Saved(), R"([{"type":0,"value":100,"cacheValue":0,"max":0},{"type":8,"value":5,"cacheValue":0,"max":5}])");

  // AddCache on a new type appends its entry with value 0, while SetCount alters the coin entry in
  // its place.
  AddCache(ItemType::PerfectAnswer, 2);
  SetCount(ItemType::Coin, 90);
  EXPECT_EQ(Saved(), R"([{"type":0,"value":90,"cacheValue":0,"max":0},{"type":8,"value":5,"cacheValue":0,"max":5},)"
                     R"({"type":11,"value":0,"cacheValue":2,"max":0}])");
}

TEST_F(WalletTest, WithoutRemoteConfigurationNewItemsStartFromTheBuiltInValues) {
  EXPECT_EQ(Count(ItemType::Coin), 100);
  EXPECT_EQ(Count(ItemType::Hint_Fifty_Fifty), 3);
  EXPECT_EQ(Count(ItemType::Ticket), 5);
  EXPECT_EQ(Max(ItemType::Ticket), 5);
  EXPECT_TRUE(log_.Contains("no RemoteConfigManager", Engine::LogLevel::Warning));
}

TEST_F(WalletTest, SavedWalletIsLoadedAtFirstUseAndNotRewrittenByReads) {
  // Ticket stands before Coin here, so a rewrite sorted by type would show. The saved max of 7
  // wins over the remote 5.
  const std::string saved =
      R"([{"type":8,"value":3,"cacheValue":0,"max":7},{"type":0,"value":40,"cacheValue":2,"max":0}])";
  store_.SetString("Wallet", saved);
  AddRemote()->TicketInitialMax = 5;

  EXPECT_EQ(Count(ItemType::Coin), 40);
  EXPECT_EQ(CacheCount(ItemType::Coin), 2);
  EXPECT_EQ(Max(ItemType::Ticket), 7);
  EXPECT_TRUE(Wallet::HaveCache());
  EXPECT_EQ(Saved(), saved);

  SetCount(ItemType::Coin, 41);
  EXPECT_EQ(Saved(), R"([{"type":8,"value":3,"cacheValue":0,"max":7},{"type":0,"value":41,"cacheValue":2,"max":0}])");
}

TEST_F(WalletTest, ChangesSurviveAReload) {
  SetCount(ItemType::Coin, 77);
  SetCacheCount(ItemType::PopularityPoint, 12);
  Reload();
  EXPECT_EQ(Count(ItemType::Coin), 77);
  EXPECT_EQ(CacheCount(ItemType::PopularityPoint), 12);
}

TEST_F(WalletTest, OnlyCountChangesRaiseAndHandlersSeeTheSavedValue) {
  // The coin entry is created before listening starts. The ticket's first use is the SetCount to 2
  // below, which raises one event and leaves the max at its starting 5.
  EXPECT_EQ(Count(ItemType::Coin), 100);
  ChangeLog events;

  Add(ItemType::Coin, 5);
  SetCount(ItemType::Ticket, 2);
  SetCount(ItemType::Ticket, 2);  // unchanged, still announced
  AddCache(ItemType::Coin, 3);
  SetCacheCount(ItemType::PopularityPoint, 9);
  (void)Count(ItemType::Star);
  // Raises the event with no change to the count, which makes the fourth entry; the cache calls
  // and the first Count of Star add none.
  Wallet::ForceUpdateItem(ItemType::Coin);

  EXPECT_EQ(events.Types(), (std::vector<ItemType>{ItemType::Coin, ItemType::Ticket, ItemType::Ticket, ItemType::Coin}));
  ASSERT_EQ(events.changes.size(), 4u);
  EXPECT_EQ(events.changes[0].count, 105);
  EXPECT_NE(events.changes[0].saved.find(R"({"type":0,"value":105,)"), std::string::npos) << events.changes[0].saved;
  EXPECT_EQ(events.changes[1].count, 2);
  EXPECT_NE(events.changes[1].saved.find(R"({"type":8,"value":2,"cacheValue":0,"max":5})"), std::string::npos);
  EXPECT_EQ(events.changes[3].count, 105);
}

TEST_F(WalletTest, NothingClampsCounts) {
  SetCount(ItemType::Coin, 20);
  Add(ItemType::Coin, -30);
  EXPECT_EQ(Count(ItemType::Coin), -10);

  EXPECT_EQ(Count(ItemType::Ticket), 5);
  // Max is no limit for Add: 5 plus 4 gives 9 with a max of 5.
  Add(ItemType::Ticket, 4);
  EXPECT_EQ(Count(ItemType::Ticket), 9);
  EXPECT_EQ(Max(ItemType::Ticket), 5);
  Reload();
  EXPECT_EQ(Count(ItemType::Coin), -10);
}

TEST_F(WalletTest, CountsAndPendingAmountsStopAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* what;
    int start;
    int added;
    int expected;
  };
  // A sum past either end sticks at that end: 2000000000 twice would be 4000000000, so the largest
  // int is stored. The largest plus the smallest int fits and gives -1, as the negative side
  // reaches one further.
  const Case cases[] = {
      {"max + 1", kMax, 1, kMax},
      {"min - 1", kMin, -1, kMin},
      {"huge reward", 100, kMax, kMax},
      {"two huge rewards", 2'000'000'000, 2'000'000'000, kMax},
      {"huge spend below zero", -10, kMin, kMin},
      {"spend of everything and more", kMax, kMin, -1},
      {"negative spend", 100, -30, 70},
      {"spend below zero", 20, -30, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetCount(ItemType::Coin, c.start);
    Add(ItemType::Coin, c.added);
    EXPECT_EQ(Count(ItemType::Coin), c.expected);

    SetCacheCount(ItemType::Coin, c.start);
    AddCache(ItemType::Coin, c.added);
    EXPECT_EQ(CacheCount(ItemType::Coin), c.expected);

    // What was saved is the saturated value too.
    Reload();
    EXPECT_EQ(Count(ItemType::Coin), c.expected);
    EXPECT_EQ(CacheCount(ItemType::Coin), c.expected);
  }
}

TEST_F(WalletTest, PendingAmountsAddUpAndShowInHaveCache) {
  EXPECT_FALSE(Wallet::HaveCache());
  EXPECT_FALSE(store_.HasKey("Wallet"));  // asking creates no entry

  ChangeLog events;
  AddCache(ItemType::PerfectAnswer, 3);
  AddCache(ItemType::PerfectAnswer, 3);
  EXPECT_EQ(CacheCount(ItemType::PerfectAnswer), 6);
  EXPECT_TRUE(Wallet::HaveCache());
  EXPECT_TRUE(events.changes.empty());

  // The entry stays, so HaveCache must look at the amounts and not at whether entries exist.
  SetCacheCount(ItemType::PerfectAnswer, 0);
  EXPECT_FALSE(Wallet::HaveCache());
  AddCache(ItemType::Coin, -4);  // a negative pending amount still counts
  EXPECT_TRUE(Wallet::HaveCache());
}

TEST_F(WalletTest, TicketCapStaysWhatItWasWhenTheTicketWasFirstUsed) {
  auto* remote = AddRemote();
  remote->TicketInitialMax = 5;
  EXPECT_EQ(Count(ItemType::Ticket), 5);
  remote->TicketInitialMax = 8;
  EXPECT_EQ(Max(ItemType::Ticket), 5);
  Reload();
  EXPECT_EQ(Max(ItemType::Ticket), 5);

  store_.DeleteAll();  // another device, first run after the change
  // Drops the loaded entries without writing them back, so the cap of 5 is gone and the next use
  // creates the ticket with 8.
  Reload();
  EXPECT_EQ(Max(ItemType::Ticket), 8);
  EXPECT_EQ(Count(ItemType::Ticket), 8);
}

TEST_F(WalletTest, GetItemFindsWithoutCreatingAndAddItemNeverDuplicates) {
  EXPECT_EQ(Wallet::GetItem(ItemType::Coin), nullptr);
  EXPECT_FALSE(store_.HasKey("Wallet"));

  Fenra::Classes::WalletItem& coin = Wallet::AddItem(ItemType::Coin);
  // Writing the field directly goes past SetCount, so the test calls Wallet::Save itself before it
  // checks the text.
  coin.value = 55;
  EXPECT_EQ(&Wallet::AddItem(ItemType::Coin), &coin);
  (void)Count(ItemType::Ticket);  // appending another entry leaves the first where it is
  EXPECT_EQ(Wallet::GetItem(ItemType::Coin), &coin);
  Wallet::Save();
  EXPECT_EQ(Saved(), R"([{"type":0,"value":55,"cacheValue":0,"max":0},{"type":8,"value":5,"cacheValue":0,"max":5}])");
}

TEST_F(WalletTest, FreeTicketPeriodIsRunningOnlyWhileItsEndLiesAhead) {
  EXPECT_FALSE(Wallet::HaveFreeTicket());
  // With nothing stored, the check writes the present time as the end, which already counts as
  // over.
  EXPECT_EQ(store_.GetString("FreeTicket"), "2030/4/5/6/7/8");

  store_.SetString("FreeTicket", "2030/4/5/6/7/9");
  EXPECT_TRUE(Wallet::HaveFreeTicket());
  // Now the end equals the present time, and the period no longer counts as running. The stored
  // text is read again on later calls, so no Reload is needed.
  clock_.Advance(Engine::TimeSpan::FromSeconds(1));
  EXPECT_FALSE(Wallet::HaveFreeTicket());
  store_.SetString("FreeTicket", "2031/1/1/0/0/0");
  EXPECT_TRUE(Wallet::HaveFreeTicket());
}

TEST_F(WalletTest, UnreadableSavedWalletIsKeptAsideAndAFreshOneStarted) {
  const char* texts[] = {
      "{not json",
      R"({"type":0,"value":40,"cacheValue":0,"max":0})",
      R"([{"type":0,"value":"forty","cacheValue":0,"max":0}])",
      R"([1,2])",
      "null",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The clock stands still, so a copy left from the round before would hold the same key. The
    // new text goes in after the unload, so that the next use of the wallet meets it.
    store_.DeleteAll();
    Reload();
    log_.Clear();
    store_.SetString("Wallet", text);

    EXPECT_EQ(Count(ItemType::Coin), 100);
    EXPECT_EQ(store_.GetString("Wallet.unreadable-20300405T060708"), text);
    EXPECT_TRUE(log_.Contains("Wallet.unreadable-20300405T060708", Engine::LogLevel::Error));
    EXPECT_EQ(Saved(), R"([{"type":0,"value":100,"cacheValue":0,"max":0}])");
  }
}

TEST_F(WalletTest, EachUnreadableTextIsKeptOnce) {
  // HaveCache loads the wallet but creates no entry, so nothing is saved and the bad text stays
  // under its key for the next load.
  store_.SetString("Wallet", "first");
  (void)Wallet::HaveCache();
  EXPECT_EQ(store_.GetString("Wallet.unreadable-20300405T060708"), "first");

  Reload();  // read again before anything was saved: not kept twice
  (void)Wallet::HaveCache();
  EXPECT_FALSE(store_.HasKey("Wallet.unreadable-20300405T060708-1"));

  Reload();
  store_.SetString("Wallet", "second");
  (void)Wallet::HaveCache();
  EXPECT_EQ(store_.GetString("Wallet.unreadable-20300405T060708"), "first");
  // Another text in the same second gets the suffix -1, so the first copy is not overwritten.
  EXPECT_EQ(store_.GetString("Wallet.unreadable-20300405T060708-1"), "second");
}

TEST_F(WalletTest, PricesComeFromTheDataStore) {
  auto* remote = AddRemote();
  host_.Get().CreateNode("Database")->AddComponent<Fenra::Database::Database>();
  // Set after the Database component is added, so the prices must be read later than that. The
  // first number is the price of one and the last that of ten; 300 is not checked here.
  remote->Double_Booster_Price = "60,300,540";

  EXPECT_EQ(Price(ItemType::Hint_Remove), 20);
  EXPECT_EQ(TenPrice(ItemType::Hint_Remove), 180);
  EXPECT_EQ(Price(ItemType::Hint_Double_Point), 60);
  EXPECT_EQ(TenPrice(ItemType::Hint_Double_Point), 540);
  // Checked before the Coin lookup, which has no price and logs an error of its own.
  EXPECT_EQ(log_.CountErrors(), 0);

  EXPECT_EQ(Price(ItemType::Coin), 0);
  EXPECT_TRUE(log_.Contains("Consumable Price Not Found", Engine::LogLevel::Error));
}

TEST_F(WalletTest, PricesWithoutADataStoreAreZeroWithAnError) {
  EXPECT_EQ(Price(ItemType::Hint_Remove), 0);
  EXPECT_EQ(TenPrice(ItemType::Hint_Remove), 0);
  EXPECT_EQ(log_.CountErrors(), 2);
  EXPECT_TRUE(log_.Contains("Consumable Price Not Found", Engine::LogLevel::Error));
}

}  // namespace
