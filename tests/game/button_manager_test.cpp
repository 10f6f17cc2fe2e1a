/*
 * Covers the stack of back actions: a press runs the action added last, and that action stays
 * until something removes it, which popups do from within their own close. OnClickBackButton is
 * checked at once, while NotifyBackKey is checked after a frame. The outcome also depends on the
 * blocking flag, the tutorial callback and, for an empty stack, the game state.
 */
#include "game/ui/button_manager.h"

#include "engine/host.h"
#include "game/core/game_manager.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;

// A popup whose close action removes itself, as the game's popups do.
struct Popup {
  Popup(std::string popupName, std::vector<std::string>* closedLog) : name(std::move(popupName)), closed(closedLog) {}
  void Open() { ButtonManager::Instance()->AddEventToBackButton(BackAction::Of(this, &Popup::Close)); }
  void Close() {
    // No handle is kept from Open: an equal action is built again from the same receiver and
    // method, and the manager finds the pushed one by comparing.
    ButtonManager::Instance()->RemoveEventToBackButton(BackAction::Of(this, &Popup::Close));
    closed->push_back(name);
  }
  std::string name;
  std::vector<std::string>* closed;
};

class ButtonManagerTest : public ::testing::Test {
 protected:
  // No frame runs before the tests use the manager, so Instance() must already work once the
  // component is added.
  void SetUp() override { buttons_ = host_->CreateNode("ButtonManager")->AddComponent<ButtonManager>(); }

  TestSupport::TestHost host_;
  ButtonManager* buttons_ = nullptr;
  std::vector<std::string> closed_;
};

TEST_F(ButtonManagerTest, BackClosesOnlyTheTopPopup) {
  Popup first("first", &closed_);
  Popup second("second", &closed_);
  first.Open();
  second.Open();
  buttons_->OnClickBackButton();
  EXPECT_EQ(closed_, std::vector<std::string>{"second"});
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  buttons_->OnClickBackButton();
  EXPECT_EQ(closed_, (std::vector<std::string>{"second", "first"}));
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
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
  // The receiver alone is not enough: the same popup with Open in place of Close must compare
  // unequal.
  EXPECT_TRUE(BackAction::Of(&a, &Popup::Close) == buttons_->onBackButtonPressActions.back());
  EXPECT_FALSE(BackAction::Of(&a, &Popup::Open) == buttons_->onBackButtonPressActions.back());
}

TEST_F(ButtonManagerTest, AnActionThatStaysRunsAtEveryPress) {
  int runs = 0;
  // This action never removes itself, so it is still on top for the second press and runs again.
  buttons_->AddEventToBackButton(BackAction::Named(this, "stay", [&runs] { ++runs; }));
  buttons_->OnClickBackButton();
  buttons_->OnClickBackButton();
  EXPECT_EQ(runs, 2);
}

TEST_F(ButtonManagerTest, IgnoredWhileBlockedOrDuringATutorialStep) {
  int runs = 0;
  buttons_->AddEventToBackButton(BackAction::Named(this, "count", [&runs] { ++runs; }));
  buttons_->canClickBack = false;
  buttons_->OnClickBackButton();
  EXPECT_EQ(runs, 0);
  buttons_->canClickBack = true;
  bool tutorial = true;
  // The callback reads the local flag at each call, so changing the flag later lifts the block
  // without setting a new callback.
  buttons_->tutorialActive = [&tutorial] { return tutorial; };
  buttons_->NotifyBackKey();
  host_.Frame();
  EXPECT_EQ(runs, 0);
  tutorial = false;
  buttons_->NotifyBackKey();
  host_.Frame();
  // A count of 1 and not 2 also shows that the key press ignored during the tutorial is not
  // replayed once it ends.
  EXPECT_EQ(runs, 1);
}

TEST_F(ButtonManagerTest, EmptyStackOpensTheQuitPromptOnlyOnTheMainMenu) {
  int prompts = 0;
  buttons_->onEmptyStackInMain = [&prompts] { ++prompts; };
  auto* game = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
  // The same press on the same empty stack gives no prompt in GameMode and one in Main, so the
  // state is read at the press.
  game->gameState = GameState::GameMode;
  buttons_->OnClickBackButton();
  EXPECT_EQ(prompts, 0);
  game->gameState = GameState::Main;
  buttons_->OnClickBackButton();
  EXPECT_EQ(prompts, 1);
}

}  // namespace
