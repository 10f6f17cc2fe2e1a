// The FastFame entry screen on the real game: the unlocked mode button opens it, the play button
// spends a ticket and starts a run, an empty wallet opens the shop's ticket tab, and tickets refill
// one per refill period up to their cap. The game runs over a copy of the assets whose FastFame
// content is the test's own.
#include "app/application.h"
#include "app/script_runner.h"
#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/node.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/game_mode.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fastfame_assets.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Mode = Enums::GameMode::GameMode;

constexpr const char* kFastFameButton = "MainMenu/MenuCanvas/HomePage/FastFameModeButton";
constexpr const char* kEntryCanvas = "GameModes/FastFameGameMode/InitialCanvas";
constexpr const char* kPlayButton = "GameModes/FastFameGameMode/InitialCanvas/Screen/PlayButton";
constexpr int kRefillSeconds = 20;

// A FastFame level of three steps with three wrong answers each.
nlohmann::ordered_json Level(int index) {
  nlohmann::ordered_json level{{"index", index}, {"question", "Name something fast"}};
  level["steps"] = nlohmann::ordered_json::array();
  for (const char* right : {"cheetah", "rocket", "light"}) {
    level["steps"].push_back({{"correctAnswer", right}, {"wrongAnswers", {"snail", "turtle", "sloth"}}});
  }
  return level;
}

class FastFameEntryRunTest : public ::testing::Test {
 protected:
  FastFameEntryRunTest() : dir_("fastfame-entry") {}

  // The shipped assets, copied, with two FastFame levels of the test's own as the English content.
  void MakeAssets() { AppTests::MakeFastFameAssets(dir_.Path(), {Level(0), Level(1)}, environment_); }

  // Starts the game with FastFame open from the first level and a short ticket refill, and runs
  // it onto the main menu.
  void ReachMenu() {
    MakeAssets();
    if (HasFatalFailure()) return;
    const std::filesystem::path remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << "{\"FastFameLevel\": 0, \"TicketRefillTime\": " << kRefillSeconds << "}";
    std::filesystem::create_directories(dir_.Path() / "data");
    std::ofstream(dir_.Path() / "data" / "settings.json") << "{\"remoteConfigFile\": \"" << remote.string() << "\"}";
    app_ = std::make_unique<App::Application>(AppTests::HeadlessOptions(dir_.Path() / "data"));
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    RunScript("until Main 10000\nrun 6000\n");
  }

  void RunScript(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Into the FastFame entry screen, until its play button shows.
  void OpenEntry() {
    RunScript("tap " + std::string(kFastFameButton) + "\nrun 4000\nexpect-state GameMode\n");
    if (HasFatalFailure()) return;
    ASSERT_NE(Controller(), nullptr);
    ASSERT_EQ(Controller()->state, GameModeState::Initial);
    ASSERT_TRUE(app_->GetHost().Find(kEntryCanvas)->ActiveInHierarchy());
    ASSERT_TRUE(app_->GetHost().Find(kPlayButton)->ActiveInHierarchy());
  }

  Fenra::GameMode::GameMode* Controller() const {
    Engine::Node* node = app_->GetHost().Find("GameModes/FastFameGameMode");
    return node != nullptr ? node->GetComponent<Fenra::GameMode::GameMode>() : nullptr;
  }

  int AnalyticsCount(const std::string& name) const { return AppTests::AnalyticsEventCount(dir_.Path() / "data", name); }

  TestSupport::TempDirectory dir_;
  TestSupport::ScopedEnvironment environment_;
  std::unique_ptr<App::Application> app_;
};

TEST_F(FastFameEntryRunTest, ThePlayButtonSpendsATicketLogsThePlayAndStartsTheRun) {
  ReachMenu();
  if (HasFatalFailure()) return;
  OpenEntry();
  if (HasFatalFailure()) return;
  ASSERT_EQ(Items::Count(ItemType::Ticket), 5);
  EXPECT_EQ(AnalyticsCount("c_fastfame_play"), 0);
  RunScript("tap " + std::string(kPlayButton) + "\nrun 1500\nexpect-state GameMode\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Ticket), 4);
  EXPECT_EQ(AnalyticsCount("c_fastfame_play"), 1);
  EXPECT_EQ(Controller()->state, GameModeState::Play);
  EXPECT_TRUE(app_->GetHost().Find("GameModes/FastFameGameMode/PlayCanvas")->ActiveInHierarchy());
  app_->Shutdown();
}

TEST_F(FastFameEntryRunTest, WithoutATicketOrFreeTimeThePlayButtonOpensTheShopsTicketTab) {
  ReachMenu();
  if (HasFatalFailure()) return;
  OpenEntry();
  if (HasFatalFailure()) return;
  Items::SetCount(ItemType::Ticket, 0);
  const Engine::DateTime now = Engine::DateTimeSource::Current().Now();
  Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::FreeTicket), now - Engine::TimeSpan::FromMinutes(1));
  RunScript("tap " + std::string(kPlayButton) + "\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Ticket), 0);
  EXPECT_EQ(Controller()->state, GameModeState::Initial);
  const Fenra::ShopPopup* shop = Fenra::ShopPopup::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Ticket);
  EXPECT_EQ(AnalyticsCount("c_fastfame_play"), 0);
  app_->Shutdown();
}

TEST_F(FastFameEntryRunTest, TicketsRefillOnePerPeriodUpToTheirCap) {
  ReachMenu();
  if (HasFatalFailure()) return;
  OpenEntry();
  if (HasFatalFailure()) return;
  const int cap = Items::Max(ItemType::Ticket);
  ASSERT_EQ(cap, 5);
  Items::SetCount(ItemType::Ticket, cap - 2);
  Fenra::PrefsHelper::SetTime(std::string(Fenra::PrefKeys::LastTicketTime), Engine::DateTimeSource::Current().Now());
  const std::string half = "run " + std::to_string(kRefillSeconds * 500) + "\n";
  RunScript(half);
  EXPECT_EQ(Items::Count(ItemType::Ticket), cap - 2) << "half a period refills nothing";
  RunScript(half + "run 1500\n");
  EXPECT_EQ(Items::Count(ItemType::Ticket), cap - 1);
  RunScript("run " + std::to_string(kRefillSeconds * 1000) + "\n");
  EXPECT_EQ(Items::Count(ItemType::Ticket), cap);
  RunScript("run " + std::to_string(kRefillSeconds * 2000) + "\n");
  EXPECT_EQ(Items::Count(ItemType::Ticket), cap) << "the cap holds";
  app_->Shutdown();
}

}  // namespace
