/*
 * Runs a ButtonManager inside a test host and checks what an Escape press does to its stack of
 * back actions: the action pushed last runs, and it stays on the stack until something removes it.
 * The fixture puts the manager on a node of its own, and PressBack sends the key and runs the
 * frame that handles it. A press has no effect while a block is held or while backKeyHeld returns
 * true; with an empty stack, the game state decides whether openQuitPrompt is called.
 * Engine::Input is shared between tests, so the fixture resets it before and after each one.
 */
#include "game/ui/button_manager.h"

#include "engine/host.h"
#include "engine/input.h"
#include "game/core/game_manager.h"
#include "game/popups/quit_game_canvas.h"
#include "game/popups/quit_game_canvas_prefab.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_element.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;

// A popup whose close action removes itself, as the game's popups do.
struct Popup {
  Popup(std::string popupName, std::vector<std::string>* closedLog) : name(std::move(popupName)), closed(closedLog) {}
  // The action is built afresh here and again in Close. The two are equal because they name the
  // same receiver and the same operation, so the popup keeps no handle to what it pushed.
  void Open() { ButtonManager::Instance()->AddEventToBackButton(BackAction::Of(this, &Popup::Close)); }
  void Close() {
    // Runs while the manager is executing this very action, so the stack shrinks from inside the
    // call. Without the removal the next press would close the same popup again.
    ButtonManager::Instance()->RemoveEventToBackButton(BackAction::Of(this, &Popup::Close));
    closed->push_back(name);
  }
  std::string name;
  std::vector<std::string>* closed;
};

// A popup that is a component; its close action counts in a static, so a call on a destroyed one
// would still be seen.
class PopupComponent final : public Engine::Component {
 public:
  void Close() { ++closes; }
  // Shared by all instances and kept between tests, so a test that reads it sets it to zero first.
  static inline int closes = 0;
};

class ButtonManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Input::Reset();
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<ButtonManager>();
  }
  void TearDown() override { Engine::Input::Reset(); }

  // A game manager in the given state that never starts its start-up sequence.
  Fenra::GameManager* AddGameManager(GameState state) {
    auto* game = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game->SetEnabled(false);
    game->gameState = state;
    return game;
  }

  void PressBack() {
    Engine::Input::PressKey(Engine::Key::Escape);
    host_.Frame();
  }

  TestSupport::TestHost host_;
  // Owned by its node in the host. A test that destroys the node must not use this pointer
  // afterwards.
  ButtonManager* buttons_ = nullptr;
  std::vector<std::string> closed_;
};

// The popup opened last is on top. The first press closes "second" and leaves one action, the next
// press closes "first" and leaves none.
TEST_F(ButtonManagerTest, BackClosesOnlyTheTopPopup) {
  Popup first("first", &closed_);
  Popup second("second", &closed_);
  first.Open();
  second.Open();
  PressBack();
  EXPECT_EQ(closed_, std::vector<std::string>{"second"});
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  PressBack();
  // The outer parentheses keep the preprocessor from splitting the braced list at its comma into
  // two macro arguments.
  EXPECT_EQ(closed_, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
}

// The action never removes itself, so it is there to be run in all five frames. A count of 1
// therefore shows that one press gives one run, and that the three frames after it add nothing.
TEST_F(ButtonManagerTest, TheKeyCountsOnlyInTheFrameAfterItWentDown) {
  int runs = 0;
  buttons_->AddEventToBackButton(BackAction::Named(this, "count", [&runs] { ++runs; }));
  host_.Frame();
  EXPECT_EQ(runs, 0);
  PressBack();
  EXPECT_EQ(runs, 1);
  host_.Frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(ButtonManagerTest, ActionsCompareByReceiverAndOperation) {
  Popup a("a", &closed_);
  Popup b("b", &closed_);
  a.Open();
  a.Open();  // pushed twice: needs two removals
  buttons_->RemoveEventToBackButton(BackAction::Of(&b, &Popup::Close));  // never pushed: no change
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 2u);
  buttons_->RemoveEventToBackButton(BackAction::Of(&a, &Popup::Close));
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  EXPECT_TRUE(BackAction::Of(&a, &Popup::Close) == buttons_->onBackButtonPressActions.back());
  // Same receiver but another operation, so the two are not equal.
  EXPECT_FALSE(BackAction::Of(&a, &Popup::Open) == buttons_->onBackButtonPressActions.back());
}

TEST_F(ButtonManagerTest, AnActionThatStaysRunsAtEveryPress) {
  int runs = 0;
  buttons_->AddEventToBackButton(BackAction::Named(this, "stay", [&runs] { ++runs; }));
  PressBack();
  PressBack();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
}

// The action does not remove itself, so it is still on the stack when the component is gone. The
// second press reaches it, and the static count staying at 1 shows that Close was not called.
TEST_F(ButtonManagerTest, TheActionOfADestroyedComponentDoesNothing) {
  PopupComponent::closes = 0;
  auto* popup = host_->CreateNode("Popup")->AddComponent<PopupComponent>();
  buttons_->AddEventToBackButton(BackAction::Of(popup, &PopupComponent::Close));
  PressBack();
  EXPECT_EQ(PopupComponent::closes, 1);
  Engine::Destroy(popup->GetNode());
  host_.Frame();
  PressBack();
  EXPECT_EQ(PopupComponent::closes, 1);
}

// One row of the table: canClickBack false makes the test take a block, tutorialActive is what the
// backKeyHeld callback returns, and expectedRuns is how often one press then runs the action.
struct IgnoreCase {
  const char* name;
  bool canClickBack;
  bool tutorialActive;
  int expectedRuns;
};
// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const IgnoreCase& c, std::ostream* os) { *os << c.name; }


class ButtonManagerIgnoreTest : public ButtonManagerTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(ButtonManagerIgnoreTest, BackIsIgnoredWhileBlockedOrDuringATutorialStep) {
  const IgnoreCase& c = GetParam();
  auto* tutorial = host_->CreateNode("TutorialManager")->AddComponent<Fenra::TutorialManager>();
  tutorial->tutorialActive = c.tutorialActive;
  buttons_->backKeyHeld = [tutorial] { return tutorial->tutorialActive; };
  // Declared outside the if so that the hold lasts until the end of the test. A block local to the
  // branch would be released before the press.
  ButtonManager::BackKeyBlock block;
  if (!c.canClickBack) block = buttons_->BlockBackKey();
  // canClickBack answers for the blocks alone: in the "Tutorial" case it is true, and yet the
  // press is ignored because of backKeyHeld.
  EXPECT_EQ(buttons_->canClickBack(), c.canClickBack);
  int runs = 0;
  buttons_->AddEventToBackButton(BackAction::Named(this, "count", [&runs] { ++runs; }));
  PressBack();
  EXPECT_EQ(runs, c.expectedRuns);
  // An ignored press must not take the action off the stack either.
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
}

// The lambda turns the case name into the test's suffix, so names must be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonManagerIgnoreTest,
                         ::testing::Values(IgnoreCase{"Free", true, false, 1}, IgnoreCase{"Blocked", false, false, 0},
                                           IgnoreCase{"Tutorial", true, true, 0},
                                           IgnoreCase{"BlockedDuringTutorial", false, true, 0}),
                         [](const ::testing::TestParamInfo<IgnoreCase>& test) { return std::string(test.param.name); });

// Blocks are counted, not flagged: two holds give 2, the first release gives 1, repeating that
// release still gives 1, and releasing the other gives 0, when the key works again.
TEST_F(ButtonManagerTest, TheBackKeyWorksOnlyOnceEveryBlockIsReleased) {
  int runs = 0;
  buttons_->AddEventToBackButton(BackAction::Named(this, "count", [&runs] { ++runs; }));
  ButtonManager::BackKeyBlock loading = buttons_->BlockBackKey();
  ButtonManager::BackKeyBlock animating = buttons_->BlockBackKey();
  EXPECT_EQ(buttons_->BackKeyBlocks(), 2);

  animating.Release();
  EXPECT_FALSE(buttons_->canClickBack()) << "one block is still held";
  PressBack();
  EXPECT_EQ(runs, 0);

  animating.Release();  // a second release of the same block gives nothing back
  EXPECT_EQ(buttons_->BackKeyBlocks(), 1);
  EXPECT_FALSE(animating.Holds());

  loading.Release();
  EXPECT_TRUE(buttons_->canClickBack());
  PressBack();
  EXPECT_EQ(runs, 1);
}

TEST_F(ButtonManagerTest, ABlockIsReleasedWhenDroppedOrReplacedAndAMovedBlockIsHeldOnce) {
  {
    ButtonManager::BackKeyBlock first = buttons_->BlockBackKey();
    ButtonManager::BackKeyBlock moved = std::move(first);
    EXPECT_FALSE(first.Holds());  // NOLINT(bugprone-use-after-move): the moved-from block is empty
    EXPECT_TRUE(moved.Holds());
    EXPECT_EQ(buttons_->BackKeyBlocks(), 1);
    // The new hold is taken before the assignment drops the old one, so the count goes from 1 to 2
    // and back to 1. The key does not come free in between.
    moved = buttons_->BlockBackKey();  // the old hold goes, the new one stays
    EXPECT_EQ(buttons_->BackKeyBlocks(), 1);
    EXPECT_FALSE(buttons_->canClickBack());
  }
  // Both objects were destroyed at the end of the scope, but just one of them held anything, so
  // the count falls from 1 to 0 and not below.
  EXPECT_EQ(buttons_->BackKeyBlocks(), 0);
  EXPECT_TRUE(buttons_->canClickBack());
}

TEST_F(ButtonManagerTest, ABlockThatOutlivesItsManagerReleasesNothing) {
  ButtonManager::BackKeyBlock block = buttons_->BlockBackKey();
  Engine::Destroy(buttons_->GetNode());
  host_.Frame();
  auto* next = host_->CreateNode("NextButtonManager")->AddComponent<ButtonManager>();
  ASSERT_EQ(ButtonManager::Instance(), next);
  ButtonManager::BackKeyBlock held = next->BlockBackKey();
  // If the release went to whichever manager is current, it would take away the hold of "held" and
  // the count would be 0.
  block.Release();
  EXPECT_EQ(next->BackKeyBlocks(), 1) << "the old block belongs to the destroyed manager";
}

TEST_F(ButtonManagerTest, EmptyStackDuringAGameModeDoesNothing) {
  AddGameManager(GameState::GameMode);
  Fenra::QuitGameCanvas* quit = Fenra::BuildQuitGameCanvas(&host_->SceneRoot());
  // The prompt is wired up so that it could open. That it stays hidden is then due to the game
  // state and not to a missing callback.
  buttons_->openQuitPrompt = [quit] { quit->Show(); };
  PressBack();
  host_.Frame();
  EXPECT_FALSE(quit->uiElement->IsActive());
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
}

TEST_F(ButtonManagerTest, EmptyStackOnTheMainMenuOpensTheQuitPromptAndASecondBackClosesIt) {
  AddGameManager(GameState::Main);
  Fenra::QuitGameCanvas* quit = Fenra::BuildQuitGameCanvas(&host_->SceneRoot());
  buttons_->openQuitPrompt = [quit] { quit->Show(); };
  Fenra::UI::UIElement* prompt = quit->uiElement.Get();
  ASSERT_NE(prompt, nullptr);
  ASSERT_FALSE(prompt->IsActive());

  PressBack();
  host_.Frame();
  EXPECT_TRUE(prompt->IsActive());
  ASSERT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  // Showing the prompt pushes its own Hide as a back action, which is why the second press closes
  // it instead of asking for another prompt.
  EXPECT_TRUE(buttons_->onBackButtonPressActions.back() == BackAction::Of(quit, &Fenra::QuitGameCanvas::Hide));

  PressBack();
  host_.Frame();
  EXPECT_FALSE(prompt->IsActive());
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  EXPECT_FALSE(host_->QuitRequested());
}

TEST_F(ButtonManagerTest, EmptyStackOnTheMainMenuWithoutAQuitPromptIsLogged) {
  TestSupport::CaptureLog log;
  AddGameManager(GameState::Main);
  // Called directly, without a key press, and with openQuitPrompt left unset.
  buttons_->OnClickBackButton();
  EXPECT_TRUE(log.Contains("there is no quit prompt", Engine::LogLevel::Warning));
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
}

}  // namespace
