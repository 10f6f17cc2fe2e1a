// The shop page of the main menu on the real game, reached through the tab bar: its free coin and
// ticket packs pay for rewarded ads of the simulated ad network, and leaving the page by its
// animated hide (home, back, another tab) offers the shop-return coins, while the forced hide of
// an arrival on the main menu does not.
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/event.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::Enums::UI::State;
using Strings = std::vector<std::string>;

constexpr const char* kBar = "MainMenu/MenuCanvas/TabBar/";
constexpr const char* kHomePage = "MainMenu/MenuCanvas/HomePage";
constexpr const char* kShopContent = "MainMenu/MenuCanvas/ShopPage/Content";
constexpr const char* kShopHeader = "MainMenu/MenuCanvas/ShopPage/Header";
constexpr const char* kCoinPack = "MainMenu/MenuCanvas/ShopPage/Content/List/Items/Special/CoinPack";
constexpr const char* kTicketPack = "MainMenu/MenuCanvas/ShopPage/Content/List/Items/Special/TicketPack";
constexpr const char* kCoinCounter = "MainMenu/MenuCanvas/CoinCounter/Label";
constexpr const char* kTicketCounter = "MainMenu/MenuCanvas/TicketCounter/Label";
constexpr const char* kOffer = "RewardedCoinModule/Popup";
constexpr const char* kOfferCount = "RewardedCoinModule/Popup/Panel/Coin/Count";
constexpr const char* kOfferWatch = "RewardedCoinModule/Popup/Panel/WatchButton";
constexpr const char* kOfferClose = "RewardedCoinModule/Popup/Panel/CloseButton";
constexpr const char* kPlayBack = "GameModes/MainGameMode/PlayCanvas/Screen/BackButton";

std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

// The game as the fixture starts it: the simulated rewarded ad's outcome and the remote amount of
// the shop's free coins.
struct Launch {
  std::string rewardedResult = "completed";
  int shopReturnRewardedCoin = 25;
};

class ShopPageRunTest : public ::testing::Test {
 protected:
  ShopPageRunTest() : dir_("shop-page-run") {}

  // Starts the game and opens the shop page through its tab, with no coins in the wallet.
  void Start(const Launch& launch) {
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << nlohmann::json{{"ShopReturnRewardedCoin", launch.shopReturnRewardedCoin}}.dump();
    const std::filesystem::path settings = dir_.Path() / "test-settings.json";
    nlohmann::json values = AppTests::QuickAdSettings(launch.rewardedResult);
    values["remoteConfigFile"] = remote.string();
    std::ofstream(settings) << values.dump();
    App::Options options = AppTests::HeadlessOptions(dir_.Path() / "data");
    options.settingsFile = settings;
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    // Past the arrival's hold on the tab bar.
    Run("run 1500\n");
    Items::SetCount(ItemType::Coin, 0);
    OpenShopPage();
  }

  void OpenShopPage() {
    Run(std::string("tap ") + kBar + "ShopTab\nrun 1500\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Active(kShopContent)) << "the shop tab shows the shop page";
    ASSERT_TRUE(Active(kShopHeader));
  }

  void TearDown() override {
    recording_.Reset();
    if (app_ != nullptr) app_->Shutdown();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }
  // Runs 60 Hz frames for ms of game time, giving the ad network's thread real time to answer.
  void RunPaced(double ms) {
    const int frames = static_cast<int>(ms * 60 / 1000);
    for (int frame = 0; frame < frames; ++frame) {
      app_->GetHost().Advance(1.0 / 60, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  bool Active(const std::string& path) const {
    const Engine::Node* node = app_->GetHost().Find(path);
    return node != nullptr && node->ActiveInHierarchy();
  }
  std::string Text(const std::string& path) const {
    const Engine::Node* node = app_->GetHost().Find(path);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no text at " + path + ">";
  }
  State TabState(const char* tab) const {
    const Engine::Node* node = app_->GetHost().Find(std::string(kBar) + tab);
    const auto* button = node != nullptr ? node->GetComponent<Fenra::UI::Base::Button>() : nullptr;
    return button != nullptr ? button->State() : State::Hidden;
  }

  // Every count of the item the wallet takes from now on, in order.
  void RecordCounts(ItemType type) {
    counts_.clear();
    recording_ = Fenra::Database::Wallet::Wallet::onChanged.Subscribe([this, type](ItemType changed) {
      if (changed == type) counts_.push_back(Items::Count(type));
    });
  }

  // The reward events ("c_add_...") of the run so far, in order.
  Strings RewardEvents() const {
    Strings names;
    std::istringstream lines(Engine::ReadFile(dir_.Path() / "data" / "analytics.jsonl").value_or(""));
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object()) continue;
      const std::string name = event.value("name", "");
      if (name.rfind("c_add_", 0) == 0) names.push_back(name);
    }
    return names;
  }

  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
  std::vector<int> counts_;
  Engine::Subscription recording_;
};

// The coin pack: the remote amount on the pack, and for each press a rewarded ad worth
// amount / 5 icons of 5 coins, with its two events; any other outcome pays and logs nothing.
struct CoinPackCase {
  const char* name;
  Launch launch;
  std::vector<int> counts;
  Strings events;
};

void PrintTo(const CoinPackCase& c, std::ostream* out) { *out << c.name; }

class ShopPageCoinPackTest : public ShopPageRunTest, public ::testing::WithParamInterface<CoinPackCase> {};

TEST_P(ShopPageCoinPackTest, EachPressPaysTheRemoteAmountInFlightsOfFiveOnlyForARewardedAd) {
  const CoinPackCase& c = GetParam();
  Start(c.launch);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Text(std::string(kCoinPack) + "/Count"), std::to_string(c.launch.shopReturnRewardedCoin));

  RecordCounts(ItemType::Coin);
  for (int press = 0; press < 2; ++press) {
    Run(std::string("tap ") + kCoinPack + "/WatchButton\n");
    if (HasFatalFailure()) return;
    RunPaced(5000);
  }
  EXPECT_EQ(counts_, c.counts);
  const int coins = c.counts.empty() ? 0 : c.counts.back();
  EXPECT_EQ(Items::Count(ItemType::Coin), coins);
  EXPECT_EQ(Text(kCoinCounter), std::to_string(coins));
  EXPECT_EQ(RewardEvents(), c.events);
  EXPECT_TRUE(Active(kShopContent)) << "the packs leave the page open";
  EXPECT_FALSE(Active(kOffer));
}

const Strings kTwoCoinPackAds = {"c_add_rewarded_total", "c_add_shop_rewarded", "c_add_rewarded_total",
                                 "c_add_shop_rewarded"};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ShopPageCoinPackTest,
    ::testing::Values(CoinPackCase{"Rewarded25", {"completed", 25}, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, kTwoCoinPackAds},
                      CoinPackCase{"Rewarded27", {"completed", 27}, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, kTwoCoinPackAds},
                      CoinPackCase{"Cancelled", {"closedEarly", 25}, {}, {}},
                      CoinPackCase{"NotShown", {"notShown", 25}, {}, {}}),
    [](const ::testing::TestParamInfo<CoinPackCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(ShopPageRunTest, TheTicketPackAddsItsTicketsPastTheTicketCap) {
  Start({});
  if (HasFatalFailure()) return;
  const int cap = Items::Max(ItemType::Ticket);
  ASSERT_GT(cap, 0);
  Items::SetCount(ItemType::Ticket, cap);
  ASSERT_EQ(Text(kTicketCounter), std::to_string(cap) + "/" + std::to_string(cap));
  const std::string shown = Text(std::string(kTicketPack) + "/Count");
  ASSERT_EQ(shown.rfind('+', 0), 0u) << shown;
  const int reward = std::stoi(shown.substr(1));
  ASSERT_GT(reward, 0);

  RecordCounts(ItemType::Ticket);
  Run(std::string("tap ") + kTicketPack + "/WatchButton\n");
  if (HasFatalFailure()) return;
  RunPaced(5000);
  std::vector<int> oneByOne;
  for (int ticket = 1; ticket <= reward; ++ticket) oneByOne.push_back(cap + ticket);
  EXPECT_EQ(counts_, oneByOne) << "one ticket per icon, past the cap";
  EXPECT_EQ(Items::Count(ItemType::Ticket), cap + reward);
  EXPECT_EQ(Text(kTicketCounter), std::to_string(cap + reward));
  EXPECT_EQ(RewardEvents(), (Strings{"c_add_rewarded_total", "c_add_shop_ticket_rewarded"}));
}

// Leaving the page by its animated hide brings up the shop-return offer; watching its ad pays the
// offer's coins and closes it, closing it pays nothing.
struct LeaveCase {
  const char* name;
  std::string leave;
  bool watch;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class ShopPageLeaveTest : public ShopPageRunTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ShopPageLeaveTest, LeavingThePageOffersTheShopReturnCoins) {
  const LeaveCase& c = GetParam();
  Start({"completed", 25});
  if (HasFatalFailure()) return;
  Run(c.leave + "\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Active(kShopContent));
  EXPECT_FALSE(Active(kShopHeader));
  ASSERT_TRUE(Active(kOffer)) << "leaving the shop page offers the free coins";
  EXPECT_EQ(Text(kOfferCount), "+25");

  RecordCounts(ItemType::Coin);
  Run(std::string("tap ") + (c.watch ? kOfferWatch : kOfferClose) + "\n");
  if (HasFatalFailure()) return;
  RunPaced(5000);
  EXPECT_FALSE(Active(kOffer)) << "the offer closes";
  if (c.watch) {
    EXPECT_EQ(counts_, (std::vector<int>{5, 10, 15, 20, 25}));
    EXPECT_EQ(RewardEvents(), (Strings{"c_add_rewarded_total", "c_add_shopreturn_rewarded"}));
  } else {
    EXPECT_EQ(counts_, std::vector<int>{});
    EXPECT_EQ(RewardEvents(), Strings{});
  }
  const int coins = c.watch ? 25 : 0;
  EXPECT_EQ(Items::Count(ItemType::Coin), coins);
  EXPECT_EQ(Text(kCoinCounter), std::to_string(coins));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShopPageLeaveTest,
    ::testing::Values(LeaveCase{"HomeTabThenWatch", std::string("tap ") + kBar + "HomeTab", true},
                      LeaveCase{"HomeTabThenClose", std::string("tap ") + kBar + "HomeTab", false},
                      LeaveCase{"BackThenWatch", "back", true},
                      LeaveCase{"DailyChallengeTabThenClose", std::string("tap ") + kBar + "DailyChallengeTab", false}),
    [](const ::testing::TestParamInfo<LeaveCase>& testCase) { return std::string(testCase.param.name); });

// Every arrival on the main menu force-hides the pages: after a Main level started from home, and
// after one started while the shop page showed. Neither offers the free coins; the bar is back on
// home and the shop page still offers them when the player leaves it.
TEST_F(ShopPageRunTest, TheArrivalsForcedHideOfTheShopPageOffersNothing) {
  Start({"completed", 25});
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kBar + "HomeTab\nrun 1500\ntap " + kOfferClose + "\nrun 1000\n");
  if (HasFatalFailure()) return;
  ASSERT_FALSE(Active(kOffer));

  // The first Main level, from home, and back on the main menu.
  Run(Engine::ReadFile(SourceDir() / "tests/app/main_tutorial_level.script").value_or("") +
      AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Active(kOffer)) << "the arrival after a level from home offers nothing";

  // A level requested while the shop page shows (nothing on the page starts one, so the request is
  // made as a mode button makes it), left with its back button.
  OpenShopPage();
  if (HasFatalFailure()) return;
  Fenra::GameManager* game = Fenra::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  game->GameModeRequest(Enums::GameMode::GameMode::Main);
  Run(std::string("until GameMode 10000\nrun 4000\ntap ") + kPlayBack + "\nuntil Main 10000\nrun 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(Active(kOffer)) << "the forced hide of the shop page offers nothing";
  EXPECT_FALSE(Active(kShopContent));
  EXPECT_FALSE(Active(kShopHeader));
  EXPECT_TRUE(Active(kHomePage));
  EXPECT_EQ(TabState("HomeTab"), State::Selected);
  EXPECT_EQ(TabState("ShopTab"), State::Active);

  OpenShopPage();
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kBar + "HomeTab\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Active(kOffer)) << "the page's own hide still offers the free coins";
}

}  // namespace
