// The hint purchase popup on the real game, signed in to the loopback game server with the remove
// booster offered from the second Main level at a remote price of its own: a hint button with none
// owned opens the popup; one hint for coins; ten hints with too few coins open the shop on Special
// over it; one hint for a rewarded ad, with its three analytics events.
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/menus/shop/shop_popup.h"
#include "game/modes/hint_button.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr const char* kRemoveButton = "GameModes/MainGameMode/PlayCanvas/Screen/HintsGroup/Hint0/Hint_RemoveButton";
constexpr const char* kPanel = "HintBuyCanvas/Popup/Panel/";

std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

std::string ReadText(const std::filesystem::path& file) { return Engine::ReadFile(file).value_or(""); }

class HintPopupTest : public ::testing::Test {
 protected:
  HintPopupTest() : started_(server_.Start()) {}

  void SetUp() override {
    ASSERT_TRUE(started_);
    const auto remote = dir_.Path() / "remote.json";
    std::ofstream(remote) << nlohmann::json{{"Delete_Booster_Appear", 1}, {"Delete_Booster_Price", "30,150,270"}}.dump();
    App::Options options = AppTests::HeadlessOptions(dir_.Path() / "data");
    options.settingsFile =
        AppTests::WriteLoopbackSettings(dir_.Path(), server_, remote);
    app_ = std::make_unique<App::Application>(options);
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    ASSERT_TRUE(WaitFor([] {
      const Fenra::Database::GameServerManager* client = Fenra::Database::GameServerManager::Instance();
      return client != nullptr && client->clientActive;
    })) << "no login on the loopback server";
  }

  void TearDown() override {
    if (app_ != nullptr) app_->Shutdown();
    Engine::Input::Reset();
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }
  bool WaitFor(const std::function<bool()>& condition) { return AppTests::WaitForServer(*app_, condition); }

  Fenra::GameMode::HintButton* RemoveButton() const {
    Engine::Node* node = app_->GetHost().Find(kRemoveButton);
    return node != nullptr ? node->GetComponent<Fenra::GameMode::HintButton>() : nullptr;
  }
  static Fenra::HintBuyCanvas* Popup() { return Fenra::HintBuyCanvas::Instance(); }

  // With none owned, a tap on the remove booster opens the popup for it.
  void OpenPopupFromTheBooster() {
    Items::SetCount(ItemType::Hint_Remove, 0);
    Run(std::string("tap ") + kRemoveButton + "\nrun 500\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Popup()->IsShowing()) << "the booster with none owned opens the hint popup";
    EXPECT_EQ(Popup()->targetType, ItemType::Hint_Remove);
    EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 0) << "nothing is spent";
  }

  // The analytics events of the run so far whose names hold the text, with their level parameter.
  std::vector<std::pair<std::string, std::string>> Events(const std::string& part) const {
    std::vector<std::pair<std::string, std::string>> events;
    std::istringstream lines(ReadText(dir_.Path() / "data" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_object()) continue;
      const std::string name = event.value("name", "");
      if (name.find(part) == std::string::npos) continue;
      const nlohmann::json parameters = event.value("parameters", nlohmann::json::object());
      events.emplace_back(name, parameters.is_object() ? parameters.value("level", "") : "");
    }
    return events;
  }

  TestSupport::TempDirectory dir_{"app_hint_popup"};
  TestSupport::LoopbackGameServer server_;
  bool started_ = false;
  std::unique_ptr<App::Application> app_;
};

TEST_F(HintPopupTest, TheBoosterOpensThePopupWhichSellsForCoinsSendsShortCoinsToTheShopAndRewardsAnAd) {
  // The tutorial level first; the second level offers the remove booster.
  Run(ReadText(SourceDir() / "tests/app/main_tutorial_level.script") + AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  Run("run 2000\ntap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\nexpect-state GameMode\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([this] {
    const Fenra::GameMode::HintButton* button = RemoveButton();
    return button != nullptr && button->GetNode()->ActiveInHierarchy() &&
           button->State() == State::Active;
  })) << "the remove booster never became usable";
  ASSERT_NE(Popup(), nullptr);
  ASSERT_NE(Fenra::ShopPopup::Instance(), nullptr);

  // One for coins, at the remote price.
  Items::SetCount(ItemType::Coin, 100);
  OpenPopupFromTheBooster();
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kPanel + "Buy1Button\nrun 500\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 1);
  EXPECT_EQ(Items::Count(ItemType::Coin), 70);
  EXPECT_FALSE(Popup()->IsShowing());

  // Ten with too few coins: the shop opens on Special over the popup.
  OpenPopupFromTheBooster();
  if (HasFatalFailure()) return;
  Run(std::string("tap ") + kPanel + "Buy10Button\nrun 500\n");
  if (HasFatalFailure()) return;
  Fenra::ShopPopup* shop = Fenra::ShopPopup::Instance();
  EXPECT_TRUE(shop->IsShowing());
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Special);
  EXPECT_TRUE(Popup()->IsShowing()) << "the hint popup stays beneath the shop";
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 0);
  EXPECT_EQ(Items::Count(ItemType::Coin), 70);
  shop->Hide();
  ASSERT_TRUE(WaitFor([shop] { return !shop->IsShowing(); }));
  // Leaving the shop brings up its free-coins offer; it is closed without watching.
  Run("run 500\ntap RewardedCoinModule/Popup/Panel/CloseButton\nrun 500\n");
  if (HasFatalFailure()) return;

  // One for a rewarded ad: 70 coins and the 25 of the shop-return offer reach the price of 30, so
  // the ad takes no coins.
  ASSERT_TRUE(Events("c_add_rewarded").empty());
  Run(std::string("tap ") + kPanel + "RewardedBuyButton\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([] { return !Popup()->IsShowing(); })) << "the rewarded ad did not close the popup";
  EXPECT_EQ(Items::Count(ItemType::Hint_Remove), 1);
  EXPECT_EQ(Items::Count(ItemType::Coin), 70);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"c_add_rewarded_delete_p", "0001"}, {"c_add_rewarded_total", ""}, {"c_add_rewarded_hint", ""}};
  EXPECT_EQ(Events("c_add_rewarded"), expected);
}

}  // namespace
