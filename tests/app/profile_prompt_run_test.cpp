// The profile prompt on the real game, headless, from a fresh start signed in to the loopback game
// server: the first arrival leads into the first level and prompts for nothing; the arrival after
// that level flies the level's reward in and then asks for an avatar and a name; a name the
// server's rule refuses cannot be submitted, an accepted one reaches the server, the saved
// preferences and the header, and no later arrival prompts again.
#include "app/application.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/core/prefs_helper.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/enums.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/loopback_game_server.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#ifndef TALLYQUEST_SOURCE_DIR
#error "TALLYQUEST_SOURCE_DIR must name the source tree"
#endif

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;
using Fenra::ProfileCanvas;
using Fenra::PrefsHelper;
using State = Fenra::Enums::UI::State;

constexpr const char* kPopup = "ProfileCanvas/Popup";
constexpr const char* kThirdAvatar = "ProfileCanvas/Popup/AvatarPanel/Grid/Avatar3";
constexpr const char* kSelectButton = "ProfileCanvas/Popup/AvatarPanel/SelectButton";
constexpr const char* kNameField = "ProfileCanvas/Popup/NamePanel/NameField";
constexpr const char* kSubmitButton = "ProfileCanvas/Popup/NamePanel/SubmitButton";
constexpr const char* kHeaderName = "MainMenu/MenuCanvas/ProfileModule/Username";

std::filesystem::path SourceDir() { return TALLYQUEST_SOURCE_DIR; }

class ProfilePromptRunTest : public ::testing::Test {
 protected:
  ProfilePromptRunTest() : started_(server_.Start()) {}

  void TearDown() override {
    if (app_) app_->Shutdown();
    Engine::Input::Reset();
  }

  // Starts the game (again) on the test's data directory, a first-time player's on the first
  // start, and runs it onto the main menu once the game-server client is active.
  void StartGame() {
    ASSERT_TRUE(started_);
    if (app_) app_->Shutdown();
    app_.reset();
    AppTests::StartSignedIn(app_, AppTests::FreshHeadlessOptions(dir_.Path() / "data"), dir_.Path(), server_);
  }

  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // 60 Hz frames until the condition holds; whether it did within `seconds` of game time.
  bool Frames(const std::function<bool()>& condition, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (condition()) return true;
      app_->GetHost().Advance(1.0 / 60, 1.0 / 60);
    }
    return condition();
  }

  static bool PromptOpen() {
    const ProfileCanvas* profile = ProfileCanvas::Instance();
    return profile != nullptr && profile->isActive;
  }
  static State SubmitState() {
    const ProfileCanvas* profile = ProfileCanvas::Instance();
    const Fenra::UI::Base::Button* submit = profile != nullptr ? profile->submitUsernameButton.Get() : nullptr;
    return submit != nullptr ? submit->State() : State::Passive;
  }
  // Deletes the focused field's text key by key, as a player's backspace would.
  static void ClearField(Engine::UI::InputField& field) {
    while (field.Backspace()) {
    }
    EXPECT_EQ(field.Text(), "");
  }
  static Engine::UI::InputField* NameField() {
    const ProfileCanvas* profile = ProfileCanvas::Instance();
    return profile != nullptr ? profile->usernameInputField.Get() : nullptr;
  }
  std::string HeaderName() const {
    Engine::Node* node = app_->GetHost().Find(kHeaderName);
    const auto* text = node != nullptr ? node->GetComponent<Engine::UI::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
  }
  // The account changes the game sent (a name submission's first step).
  int AccountUpdates() const {
    int count = 0;
    for (const auto& request : server_.Requests()) count += request.method == "PUT" && request.path == "/v2/account";
    return count;
  }
  std::string ServerDisplayName() const {
    const Fenra::Database::GameServerManager* manager = Fenra::Database::GameServerManager::Instance();
    if (manager == nullptr || !manager->Account()) return "<no account>";
    const auto account = server_.AccountOf(manager->Account()->userId);
    return account ? account->displayName : "<unknown account>";
  }

  TestSupport::LoopbackGameServer server_;
  bool started_;
  TestSupport::TempDirectory dir_{"profile-prompt"};
  std::unique_ptr<App::Application> app_;
};

// The first Main level's script up to and including the claim on its success screen: what follows
// the claim is the return to the main menu and its arrival.
std::string TutorialLevelUpToTheClaim() {
  const std::string script = Engine::ReadFile(SourceDir() / "tests/app/main_tutorial_level.script").value_or("");
  const std::size_t claim = script.find("ClaimButton\n");
  return claim == std::string::npos ? script : script.substr(0, claim + std::string("ClaimButton\n").size());
}

TEST_F(ProfilePromptRunTest, TheFirstLevelLeadsToThePromptAndAnAcceptedNameEndsIt) {
  StartGame();
  if (HasFatalFailure()) return;

  // The first arrival: only the first-play step, which leads into the first level.
  Run("until-menu 10000\nrun 2000\n");
  if (HasFatalFailure()) return;
  const Fenra::TutorialManager* tutorials = Fenra::TutorialManager::Instance();
  ASSERT_NE(tutorials, nullptr);
  EXPECT_TRUE(tutorials->tutorialActive);
  EXPECT_EQ(tutorials->activeTutorial, Fenra::TutorialStepIds::FirstPlay);
  EXPECT_FALSE(PromptOpen()) << "the profile prompt opened in front of the first level";
  const auto* gift = Fenra::UI::DailyReward::DailyRewardCanvas::Instance();
  ASSERT_NE(gift, nullptr);
  EXPECT_FALSE(gift->isActive) << "the daily reward opened in front of the first level";
  EXPECT_EQ(PrefsHelper::Username(), PrefsHelper::kNoUsername);

  // The first level, claimed; the arrival after it flies the level's reward in and only then
  // prompts for the profile.
  Run(TutorialLevelUpToTheClaim());
  if (HasFatalFailure()) return;
  bool flightSeen = false;
  ASSERT_TRUE(Frames(
      [&flightSeen] {
        const Fenra::MainMenuReward* reward = Fenra::MainMenuReward::Instance();
        const Fenra::UI::UIElement* overlay = reward != nullptr ? reward->uiElement.Get() : nullptr;
        if (overlay != nullptr && overlay->IsActive()) flightSeen = true;
        return PromptOpen();
      },
      20))
      << "no profile prompt on the arrival after the first level";
  EXPECT_TRUE(flightSeen) << "the prompt opened without the reward flight before it";
  EXPECT_EQ(Items::CacheCount(ItemType::Coin), 0) << "the prompt opened with the coins still pending";
  EXPECT_EQ(Items::CacheCount(ItemType::PopularityPoint), 0) << "the prompt opened with the popularity still pending";
  const Engine::Node* popup = app_->GetHost().Find(kPopup);
  EXPECT_TRUE(popup != nullptr && popup->ActiveInHierarchy());

  // An avatar, then the name panel.
  Run(std::string("run 1500\ntap ") + kThirdAvatar + "\nrun 500\ntap " + kSelectButton + "\nrun 1500\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 3);
  Engine::UI::InputField* field = NameField();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->GetNode()->ActiveInHierarchy()) << "the name panel did not open after the avatar";

  // Texts whose kept letters and digits (the server's rule) are too few: the submit button stays
  // passive, and a tap on it sends nothing and keeps the prompt open.
  constexpr const char* kRefused[] = {"Ann!!", "A n n", "!!!!!!!"};
  for (const char* typed : kRefused) {
    SCOPED_TRACE(typed);
    Run(std::string("tap ") + kNameField + "\n");
    if (HasFatalFailure()) return;
    ClearField(*field);
    Run(std::string("type ") + typed + "\nrun 500\n");
    if (HasFatalFailure()) return;
    EXPECT_EQ(field->Text(), typed);
    EXPECT_EQ(SubmitState(), State::Passive);
    Run(std::string("tap ") + kSubmitButton + "\nrun 2000\n");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(PromptOpen()) << "a tap on the passive submit button closed the prompt";
    EXPECT_TRUE(field->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(PrefsHelper::Username(), PrefsHelper::kNoUsername);
    EXPECT_EQ(AccountUpdates(), 0) << "a name the rule refuses went to the server";
  }

  // The text cleared key by key and the whole name typed.
  Run(std::string("tap ") + kNameField + "\n");
  if (HasFatalFailure()) return;
  ClearField(*field);
  Run("type Annabel\nrun 500\n");
  if (HasFatalFailure()) return;
  EXPECT_EQ(SubmitState(), State::Active);
  Run(std::string("tap ") + kSubmitButton + "\n");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(AppTests::RunUntilWallClock(*app_, [] { return !PromptOpen(); })) << "the accepted name did not close the prompt";
  EXPECT_EQ(AccountUpdates(), 1);
  EXPECT_EQ(ServerDisplayName(), "Annabel");
  EXPECT_EQ(PrefsHelper::Username(), "Annabel");
  EXPECT_EQ(PrefsHelper::SelectedAvatar(), 3);

  // The game started again on the same data: the arrival goes past the profile step, on to the
  // popularity step that follows it, without a prompt, and the header reads the new name.
  StartGame();
  if (HasFatalFailure()) return;
  bool prompted = false;
  EXPECT_TRUE(Frames(
      [&prompted] {
        prompted = prompted || PromptOpen();
        const Fenra::TutorialManager* steps = Fenra::TutorialManager::Instance();
        return steps != nullptr && steps->tutorialActive && steps->activeTutorial == Fenra::TutorialStepIds::EarnPopularity;
      },
      20))
      << "the arrival did not reach the step after the profile prompt";
  EXPECT_FALSE(prompted || PromptOpen()) << "the prompt opened again with a name and an avatar chosen";
  EXPECT_EQ(PrefsHelper::Username(), "Annabel");
  EXPECT_EQ(HeaderName(), "Annabel");
}

}  // namespace
