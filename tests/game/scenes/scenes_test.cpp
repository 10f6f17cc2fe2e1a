/*
 * Builds the complete main scene over fake platform services and checks its wiring: which areas
 * exist, and which callbacks link parts that don't know each other. Being connected is not enough
 * for several of these, so the back-key hooks, the clearing of back actions and the race cue are
 * called and their effect is checked. Each test gets a fresh scene and preference store, with the
 * static wallet unloaded before and after.
 */
#include "game/scenes/scenes.h"

#include "engine/prefs_store.h"
#include "engine/scene_loader.h"
#include "game/core/game_manager.h"
#include "game/menus/cross_promo/cross_promo_controller.h"
#include "game/menus/cross_promo/cross_promo_script.h"
#include "game/data/wallet.h"
#include "game/modes/game_mode.h"
#include "game/modes/main/play_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/popups/quit_game_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fake_race_module.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Fenra::Events::ButtonManager;

// The main scene as the game builds it, over doubles of every platform service.
class MainSceneTest : public ::testing::Test {
 protected:
  MainSceneTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    // The wallet is static, so it is unloaded after the new store is in place and before the
    // build, to keep a wallet from an earlier test out of this scene.
    Fenra::Database::Wallet::Wallet::Unload();
    Fenra::Scenes::BuildMainScene(host_.Get());
  }
  ~MainSceneTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    // Clears the global pointer while prefs_ still exists; members go only after this body.
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakePlatform platform_;
  TestSupport::TestHost host_;
};

TEST_F(MainSceneTest, EveryModeAndMenuAreaIsBuilt) {
  const char* const roots[] = {"GameModes/MainGameMode", "ShopPopup",  "HintBuyCanvas",          "RemoveAdsCanvas",
                               "SpecialAvatarCanvas",    "RateUsCanvas", "ConnectionFailedCanvas", "LoadingCanvas",
                               "QuitGameCanvas",         "TutorialManager"};
  for (const char* path : roots) {
    SCOPED_TRACE(path);
    EXPECT_NE(host_->Find(path), nullptr);
  }
  auto* main = host_->Find("GameModes/MainGameMode")->GetComponent<Fenra::GameMode::GameMode>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameMode, Enums::GameMode::GameMode::Main);
  EXPECT_NE(main->playCanvas.Get(), nullptr);
}

// The cross-promotion panel is in the scene for whoever opens it; nothing of the game opens it.
TEST_F(MainSceneTest, TheCrossPromotionPanelWaitsInactiveBesideItsControllerKeptAcrossScenes) {
  host_.Frames(2);
  Engine::Node* controller = host_->Find("CrossPromoController");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetComponent<Fenra::CrossPromo::CrossPromoController>(),
            Fenra::CrossPromo::CrossPromoController::Instance());
  EXPECT_TRUE(controller->DontDestroyOnLoad());
  Engine::Node* panel = host_->Find("CrossPromoCanvas");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->GetComponent<Fenra::CrossPromo::CrossPromoScript>(), nullptr);
  // Being in the scene but inactive is the expected state, since this test opens nothing.
  EXPECT_FALSE(panel->ActiveSelf());
}

// The layers below reach the ones above only through what the scene connects: the game manager's
// services and the back key's hooks.
TEST_F(MainSceneTest, TheSceneConnectsTheGameManagersServicesAndTheBackKeysHooks) {
  const Fenra::GameManager* game = Fenra::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  const Fenra::GameManager::Services& services = game->services;
  // An unset callback converts to false, so one expression shows that all six services were
  // connected.
  EXPECT_TRUE(services.clearBackActions && services.showSplash && services.hideSplash && services.startConsent &&
              services.adStartReleased && services.initializeAds);

  ButtonManager* buttons = ButtonManager::Instance();
  ASSERT_NE(buttons, nullptr);
  // Asserted rather than expected, because both hooks are called further down and an empty one
  // could not be.
  ASSERT_TRUE(buttons->openQuitPrompt);
  ASSERT_TRUE(buttons->backKeyHeld);
  Fenra::TutorialManager* tutorial = Fenra::TutorialManager::Instance();
  ASSERT_NE(tutorial, nullptr);
  // The flag is flipped both ways with the same hook, which shows that the hook reads the
  // tutorial's state at each call and not once at build time.
  tutorial->tutorialActive = true;
  EXPECT_TRUE(buttons->backKeyHeld());
  tutorial->tutorialActive = false;
  EXPECT_FALSE(buttons->backKeyHeld());

  // Puts a harmless action in the list first; without it, an already empty list would let the
  // check on clearing pass for nothing.
  buttons->AddEventToBackButton(Fenra::Events::BackAction::Named(this, "probe", [] {}));
  services.clearBackActions();
  EXPECT_TRUE(buttons->onBackButtonPressActions.empty());

  Fenra::QuitGameCanvas* quit = Fenra::QuitGameCanvas::Instance();
  ASSERT_NE(quit, nullptr);
  buttons->openQuitPrompt();
  host_.Frames(30);
  ASSERT_NE(quit->uiElement.Get(), nullptr);
  EXPECT_TRUE(quit->uiElement->IsActive());
}

}  // namespace

namespace {

// The Main play screen plays its race cue while the race module's room is raced: a room with a
// parsed value in PLAYING; no module, no room, a room without a value or in another status: none.
TEST_F(MainSceneTest, TheMainPlayScreensRaceCueFollowsTheRaceModulesRoom) {
  auto* main = host_->Find("GameModes/MainGameMode")->GetComponent<Fenra::GameMode::GameMode>();
  ASSERT_NE(main, nullptr);
  // The mode holds its screen as the general play canvas, so a cast is needed to reach
  // racePlaying. A null result means the mode was given another kind of screen.
  auto* play = dynamic_cast<Fenra::GameMode::Main::PlayCanvas*>(main->playCanvas.Get());
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->racePlaying);
  EXPECT_FALSE(play->racePlaying()) << "no race module";

  // Created only after the check above, which needs a run without a race module.
  TestSupport::FakeRaceModule race;
  struct Case {
    const char* name;
    std::optional<Fenra::UI::Modules::RoomData> room;
    bool playing;
  };
  // Keeps the PLAYING status and drops just the value, so this case fails if the status alone were
  // taken as enough.
  Fenra::UI::Modules::RoomData unparsed = TestSupport::FakeRaceModule::Room("room-1", ::RoomStatus::PLAYING);
  unparsed.valueClass.reset();
  const Case cases[] = {
      {"no room", std::nullopt, false},
      {"a room being raced", TestSupport::FakeRaceModule::Room("room-1", ::RoomStatus::PLAYING), true},
      {"a room not started", TestSupport::FakeRaceModule::Room("new", ::RoomStatus::READY), false},
      {"a result waiting", TestSupport::FakeRaceModule::Room("room-1", ::RoomStatus::WAIT_CLAIM), false},
      {"a room without a parsed value", unparsed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The room changes under the same module and the same callback, so the answer must be worked
    // out anew at each call. Only the second of the five cases gives true.
    race.room = c.room;
    EXPECT_EQ(play->racePlaying(), c.playing);
  }
}

}  // namespace
