/*
 * Checks who receives the back key on the offline main menu while the connection notice or the
 * loading overlay is up. The fixture starts the game, keeps pointers to the popups and advances
 * game time by hand after each press. The quit prompt serves as the probe: on the bare home page a
 * press opens it, so a prompt that stays closed means the press was consumed or the key was off.
 * The tasks returned by Show and Hide tell when a popup has finished.
 */
#include "app/application.h"

#include "engine/host.h"
#include "engine/input.h"
#include "game/core/game_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/quit_game_canvas.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button.h"
#include "platform/device.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

namespace {

// The real game started offline (the remote configuration requires a connection), on the main
// menu, with the back key pressed by the test.
class OfflineMenuPopupsTest : public ::testing::Test {
 protected:
  OfflineMenuPopupsTest() : options_(Offline(dir_.Path())), app_(options_) {}

  void SetUp() override {
    // Key state is shared by the whole process, so it is cleared before and after each test to
    // keep a press from leaking into the next one.
    Engine::Input::Reset();
    std::string error;
    ASSERT_TRUE(app_.Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(app_));
    Host().Advance(0.5);
    ASSERT_NE(Platform::Device::Current(), nullptr);
    // No connection while the configuration demands one: the tests rest on both, so they are
    // verified before anything else runs.
    ASSERT_FALSE(Platform::Device::Current()->InternetReachable());
    ASSERT_NE(Fenra::RemoteConfigManager::Instance(), nullptr);
    ASSERT_EQ(Fenra::RemoteConfigManager::Instance()->ForceToOnline, 1);
    notice_ = Fenra::ConnectionFailedCanvas::Instance();
    loading_ = Fenra::LoadingCanvas::Instance();
    quit_ = Fenra::QuitGameCanvas::Instance();
    ASSERT_NE(notice_, nullptr);
    ASSERT_NE(loading_, nullptr);
    ASSERT_NE(quit_, nullptr);
    // If the key were already off here, the checks that expect no quit prompt would pass for the
    // wrong reason.
    ASSERT_TRUE(Fenra::Events::ButtonManager::Instance()->canClickBack());
  }
  void TearDown() override { Engine::Input::Reset(); }

  static App::Options Offline(const std::filesystem::path& dir) {
    App::Options options = AppTests::HeadlessOptions(dir);
    options.offline = true;
    return options;
  }
  Engine::Host& Host() { return app_.GetHost(); }
  void PressBack() {
    Engine::Input::PressKey(Engine::Key::Escape);
    // One frame handles the key, then half a second lets the popup it opened or closed settle.
    Host().Advance(1.0 / 60);
    Host().Advance(0.5);
  }
  bool QuitPromptOpen() const { return quit_->uiElement->IsActive(); }

  // Members are initialized in declaration order: the directory, the options made from its path,
  // then the application made from the options. Reordering them would read a member before it is
  // built.
  TestSupport::TempDirectory dir_{"app_popups"};
  App::Options options_;
  App::Application app_;
  Fenra::ConnectionFailedCanvas* notice_ = nullptr;
  Fenra::LoadingCanvas* loading_ = nullptr;
  Fenra::QuitGameCanvas* quit_ = nullptr;
};

TEST_F(OfflineMenuPopupsTest, TheBackKeyClosesTheNoticeAndThenWorksOnTheHomePage) {
  Engine::Task<void> closed = notice_->Show();
  Host().Advance(0.5);
  ASSERT_TRUE(notice_->IsShowing());
  // The task of the notice ends when the notice is closed, not when it has appeared. The loading
  // overlay's Show, used in the next test, completes once the overlay is up.
  EXPECT_FALSE(closed.IsCompleted());

  PressBack();
  EXPECT_FALSE(notice_->IsShowing());
  EXPECT_TRUE(closed.IsCompleted());
  EXPECT_FALSE(QuitPromptOpen()) << "the press that closed the notice also reached the home page";
  EXPECT_EQ(Fenra::GameManager::Instance()->GameState(), GameState::Main);

  PressBack();
  EXPECT_TRUE(QuitPromptOpen()) << "the back key does not work on the home page after the notice";
  PressBack();
  EXPECT_FALSE(QuitPromptOpen());
}

TEST_F(OfflineMenuPopupsTest, ANoticeClosedUnderTheLoadingOverlayLeavesTheBackKeyOffUntilTheOverlayHides) {
  Engine::Task<void> loadingShown = loading_->Show();
  Host().Advance(0.5);
  ASSERT_TRUE(loadingShown.IsCompleted());
  Engine::Task<void> closed = notice_->Show();
  Host().Advance(0.5);
  ASSERT_TRUE(notice_->IsShowing());

  PressBack();
  EXPECT_TRUE(notice_->IsShowing()) << "the back key worked while the loading overlay was up";

  // Closed through its button handler, since the back key does nothing under the overlay.
  notice_->OnClickOk();
  Host().Advance(0.5);
  EXPECT_TRUE(closed.IsCompleted());
  PressBack();
  EXPECT_FALSE(QuitPromptOpen()) << "the back key came back while the loading overlay was still up";

  Engine::Task<void> loadingHidden = loading_->Hide();
  Host().Advance(0.5);
  ASSERT_TRUE(loadingHidden.IsCompleted());
  PressBack();
  EXPECT_TRUE(QuitPromptOpen());
}

// No shipped mode needs a connection, so the test gives the Main button the requirement a mode
// that needs one would carry in its scene data, and taps it the way a player does.
TEST_F(OfflineMenuPopupsTest, AModeThatNeedsAConnectionRaisesTheNoticeAndStartsNothing) {
  Fenra::MainMenuCanvas* menu = Fenra::MainMenuCanvas::Instance();
  ASSERT_NE(menu, nullptr);
  Fenra::GameModeButton* mainButton = menu->mainButton.Get();
  ASSERT_NE(mainButton, nullptr);
  Fenra::Classes::GameModeRequirement needsConnection;
  needsConnection.requirementType = RequirementType::NetworkConnection;
  needsConnection.count = 1;
  // Replaces the button's list in this running scene, leaving the stored scene data as it is.
  mainButton->requirements = {needsConnection, needsConnection};

  // The expect-state at the end fails the script if the tap started the mode in spite of the
  // requirement.
  const App::ScriptRunner::Result tapped =
      AppTests::RunScript(app_, "tap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 3000\nexpect-state Main\n");
  ASSERT_TRUE(tapped.ok) << tapped.message;
  EXPECT_TRUE(notice_->IsShowing());

  // The first press must go to the notice alone; the second shows that the key works again.
  PressBack();
  EXPECT_FALSE(notice_->IsShowing());
  EXPECT_FALSE(QuitPromptOpen());
  EXPECT_EQ(Fenra::GameManager::Instance()->GameState(), GameState::Main);
  PressBack();
  EXPECT_TRUE(QuitPromptOpen()) << "the back key does not work on the home page after the notice";
}

}  // namespace
