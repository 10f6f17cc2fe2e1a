// The mode buttons of the main menu on the real game: locked on a fresh start, the unlock level on
// a tap, and the unlocks of one arrival once the remote unlock levels have been reached.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/ui/animation/animation_group.h"
// clang-format off
#include "game/ui/widgets/game_mode_button.h"
// clang-format on
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Fenra::GameModeButton;
using Mode = Enums::GameMode::GameMode;
using UIState = Fenra::Enums::UI::State;

// Starts the game with a seeded player and checks the state, texts, saved flags and unlock
// animation of the FastFame and wheel buttons. Start() writes the optional remote configuration
// and the player's data before the application is created, and ReachMenu() runs on to the menu and
// keeps pointers to both buttons. The tests then move the game by script and read the buttons
// directly. Those pointers belong to the running application and are valid only while it lives.
constexpr const char* kFastFame = "MainMenu/MenuCanvas/HomePage/FastFameModeButton";
constexpr const char* kWheel = "MainMenu/MenuCanvas/HomePage/WheelModeButton";

// The parent of the assets directory, so /src/assets gives /src; the level script is looked up
// below it. Without the variable the working directory is used.
std::filesystem::path SourceDir() {
  const char* assets = std::getenv("TALLYQUEST_ASSETS_DIR");
  return assets != nullptr ? std::filesystem::path(assets).parent_path() : std::filesystem::current_path();
}

class GameModeButtonsRunTest : public ::testing::Test {
 protected:
  GameModeButtonsRunTest() : dir_("mode-buttons") {}

  // Starts the game, with the remote configuration of the given JSON object when not empty.
  // The remote configuration is fetched only when the device is online.
  // Without firstPlaySeen, the first arrival leads into the tutorial level.
  void Start(const std::string& remoteConfig, bool firstPlaySeen) {
    if (!remoteConfig.empty()) {
      const std::filesystem::path file = dir_.Path() / "remote.json";
      std::ofstream(file) << remoteConfig;
      std::filesystem::create_directories(dir_.Path() / "data");
      std::ofstream(dir_.Path() / "data" / "settings.json") << "{\"remoteConfigFile\": \"" << file.string() << "\"}";
    }
    App::Options options;
    options.headless = true;
    options.dataDir = dir_.Path() / "data";
    // Seed and clock are fixed so that each run starts from the same conditions.
    options.seed = 3;
    options.now = Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
    // Has to come before the application is created, since it prepares the data directory the game
    // starts from.
    AppTests::SeedReturningPlayer(*options.dataDir, *options.now, firstPlaySeen);
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
  }

  void RunScript(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // Starts the game and runs it onto the main menu, whose FastFame and wheel buttons it finds.
  void ReachMenu(const std::string& remoteConfig, bool firstPlaySeen = true) {
    Start(remoteConfig, firstPlaySeen);
    if (HasFatalFailure()) return;
    RunScript("until-menu 10000\n");
    if (HasFatalFailure()) return;
    fastFame_ = Button(kFastFame);
    wheel_ = Button(kWheel);
    ASSERT_NE(fastFame_, nullptr);
    ASSERT_NE(wheel_, nullptr);
  }

  GameModeButton* Button(const char* path) const {
    Engine::Node* node = app_->GetHost().Find(path);
    return node != nullptr ? node->GetComponent<GameModeButton>() : nullptr;
  }

  // A flag that was never saved reads as 0, the same as a mode not yet opened. Needs a started
  // game, whose preference store it reads.
  static int Pref(Mode mode) { return Engine::PrefsStore::Current()->GetInt(GameModeButton::OpenPrefKey(mode), 0); }

  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
  GameModeButton* fastFame_ = nullptr;
  GameModeButton* wheel_ = nullptr;
};

// The tap on the locked wheel must leave the game in the Main state and only fill in the
// requirement text.
TEST_F(GameModeButtonsRunTest, AFreshStartLocksFastFameAndTheWheelAndATapTellsTheUnlockLevel) {
  ReachMenu("");
  if (HasFatalFailure()) return;
  GameModeButton* fastFame = fastFame_;
  GameModeButton* wheel = wheel_;
  EXPECT_EQ(fastFame->State(), UIState::Passive);
  EXPECT_EQ(wheel->State(), UIState::Passive);
  EXPECT_EQ(Button("MainMenu/MenuCanvas/HomePage/MainModeButton")->States()[0].text.Get()->GetText(), "Level 1");

  RunScript("tap " + std::string(kWheel) + "\nrun 500\nexpect-state Main\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(wheel->requirementText.Get()->GetText(), "Available at Level 15");
  EXPECT_TRUE(wheel->requirementText.Get()->GetNode()->ActiveInHierarchy()) << "the locked look shows";
}

// Both unlock levels are 1, so the buttons stay locked until one Main level has been played. The
// tutorial script supplies that level, and the following arrival saves both flags as 1 and plays
// the unlocks. A second visit to a Main level must then leave the buttons Active without another
// unlock.
TEST_F(GameModeButtonsRunTest, ReachedUnlockLevelsPlayOnTheNextArrivalOnlyOnce) {
  ReachMenu(R"({"FastFameLevel": 1, "ZazirAvEziLevel": 1})", false);
  if (HasFatalFailure()) return;
  GameModeButton* fastFame = fastFame_;
  GameModeButton* wheel = wheel_;
  EXPECT_EQ(fastFame->State(), UIState::Passive) << "no Main level played yet";
  // Rules out that the button is locked merely because the configuration had not arrived.
  ASSERT_EQ(Fenra::RemoteConfigManager::Instance()->FastFameLevel, 1) << "the remote configuration was read";
  EXPECT_EQ(Pref(Mode::FastFame), 0);

  std::ifstream script(SourceDir() / "tests/app/main_tutorial_level.script");
  std::stringstream level;
  level << script.rdbuf();
  RunScript(level.str() + AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Pref(Mode::FastFame), 1);
  EXPECT_EQ(Pref(Mode::ZazirAvEzi), 1);
  EXPECT_EQ(fastFame->State(), UIState::Active);
  EXPECT_EQ(wheel->State(), UIState::Active);
  EXPECT_FALSE(fastFame->playingActiveAnimation);
  EXPECT_FALSE(wheel->playingActiveAnimation);
  for (GameModeButton* button : {fastFame, wheel}) {
    Fenra::UI::Animation::AnimationGroup::AnimationGroup* unlock = button->unlockAnimation.Get();
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->isPlaying) << "the unlock played";
    // Stopping here resets isPlaying, so the check at the end of the test can tell a replay from
    // this first play. No frames run in between, so the task has to be complete on return.
    Engine::Task<void> stopped = unlock->Stop();
    EXPECT_TRUE(stopped.IsCompleted());
  }

  // A later arrival: into the next Main level and back out.
  RunScript("tap MainMenu/MenuCanvas/HomePage/MainModeButton\nrun 4000\nexpect-state GameMode\n"
            "tap GameModes/MainGameMode/PlayCanvas/Screen/BackButton\nrun 4000\nexpect-state Main\nrun 8000\n");
  if (HasFatalFailure()) return;
  for (GameModeButton* button : {fastFame, wheel}) {
    EXPECT_FALSE(button->unlockAnimation.Get()->isPlaying) << "the unlock does not play again";
    EXPECT_EQ(button->State(), UIState::Active);
  }
}

}  // namespace
