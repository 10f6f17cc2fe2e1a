/*
 * Builds the quit popup from its prefab and drives it through the fixture's host with frames,
 * simulated taps and Escape presses. The tests hold two pieces of state against each other:
 * whether the popup's element is active, and whether its Hide action sits in the button manager's
 * list of back actions. The action is pushed when the show has ended, so a test has to let time
 * pass after Show before a back press can close the popup. Cancel must leave the host running,
 * while the Quit button must make it request the quit.
 */
#include "game/popups/quit_game_canvas.h"
#include "game/popups/quit_game_canvas_prefab.h"

#include "engine/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/ui/base/button.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Fenra::QuitGameCanvas;
using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;

class QuitGameCanvasTest : public UITestSupport::UIFixture {
 protected:
  QuitGameCanvasTest() {
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<ButtonManager>();
    game_ = host_->CreateNode("GameManager")->AddComponent<Fenra::GameManager>();
    game_->SetEnabled(false);  // no start-up sequence
    game_->gameState = GameState::Main;
    quit_ = Fenra::BuildQuitGameCanvas(&host_->SceneRoot());
    // Taken once, so prompt_ still points at the element after a test sets quit_->uiElement to
    // null.
    prompt_ = quit_->uiElement.Get();
  }

  Engine::Node* Find(const char* path) const { return quit_->GetNode()->Find(path); }
  Engine::Vector2 CenterOf(const char* path) const {
    return Engine::UI::RectTransform::Of(Find(path))->WorldRect().Center();
  }
  // Builds a second action for the same object and method and compares with that, so BackAction
  // equality has to rest on this pair and not on which copy was stored.
  bool QuitActionPushed() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return std::count(actions.begin(), actions.end(), BackAction::Of(quit_, &QuitGameCanvas::Hide)) > 0;
  }

  ButtonManager* buttons_ = nullptr;
  Fenra::GameManager* game_ = nullptr;
  QuitGameCanvas* quit_ = nullptr;
  Fenra::UI::UIElement* prompt_ = nullptr;
};

TEST_F(QuitGameCanvasTest, ThePrefabIsAHiddenPopupWithADimAPanelATitleAndTwoLabelledButtons) {
  ASSERT_NE(prompt_, nullptr);
  EXPECT_EQ(QuitGameCanvas::Instance(), quit_);
  EXPECT_FALSE(prompt_->IsActive());
  for (const char* path : {"Popup/Dim", "Popup/Panel", "Popup/Panel/Title", "Popup/Panel/QuitButton/Label",
                           "Popup/Panel/CancelButton/Label"}) {
    EXPECT_NE(Find(path), nullptr) << path;
  }
  EXPECT_EQ(Engine::UI::RectTransform::Of(Find("Popup/Dim"))->WorldRect(), Engine::UI::Canvas::ScreenRect());
  EXPECT_EQ(Find("Popup/Panel/QuitButton/Label")->GetComponent<Engine::UI::Text>()->GetText(), "Quit");
  EXPECT_EQ(Find("Popup/Panel/CancelButton/Label")->GetComponent<Engine::UI::Text>()->GetText(), "Cancel");
  EXPECT_FALSE(Find("Popup/Panel/Title")->GetComponent<Engine::UI::Text>()->GetText().empty());

  quit_->Show();
  host_.Frame();
  // The dim takes every press around the panel.
  const std::vector<Engine::UI::RaycastResult> corner = host_->Events().RaycastAll({20, 20});
  ASSERT_FALSE(corner.empty());
  EXPECT_EQ(corner.front().node, Find("Popup/Dim"));
}

TEST_F(QuitGameCanvasTest, ShowPushesItsCloseActionOnceTheShowHasEnded) {
  // The 0.3 s animation holds the show open: at 0.2 s the action must still be absent, and at 0.2
  // + 0.3 = 0.5 s it must be there.
  prompt_->SetShowAnimations({Ref(AddAnimation(canvas_, "appear", 0.3f))});
  quit_->Show();
  EXPECT_TRUE(prompt_->IsActive());
  host_.Advance(0.2);
  EXPECT_FALSE(QuitActionPushed());
  host_.Advance(0.3);
  EXPECT_TRUE(QuitActionPushed());

  // Already shown: nothing more.
  quit_->Show();
  host_.Advance(0.5);
  // The exact size matters here, since QuitActionPushed would also be true if the second Show had
  // pushed a duplicate.
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
}

TEST_F(QuitGameCanvasTest, ABackPressDuringTheShowDoesNothingAndOneAfterItClosesThePopup) {
  // Key state is static, so it is cleared before and after the test to keep presses from leaking
  // into others.
  Engine::Input::Reset();
  // With an empty action list an Escape calls this hook, so the first press opens the popup. The
  // second finds the list still empty and calls Show again; the third finds the pushed action and
  // runs Hide instead.
  buttons_->openQuitPrompt = [this] { quit_->Show(); };
  prompt_->SetShowAnimations({Ref(AddAnimation(canvas_, "appear", 0.3f))});
  Engine::Input::PressKey(Engine::Key::Escape);
  host_.Frame();
  ASSERT_TRUE(prompt_->IsActive());
  Engine::Input::PressKey(Engine::Key::Escape);  // the show still runs: Show again, which does nothing
  host_.Frame();
  EXPECT_TRUE(prompt_->IsActive());
  host_.Advance(0.4);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
  ASSERT_TRUE(QuitActionPushed());

  Engine::Input::PressKey(Engine::Key::Escape);
  host_.Frame();
  EXPECT_FALSE(prompt_->IsActive());
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  EXPECT_FALSE(host_->QuitRequested());
  Engine::Input::Reset();
}

TEST_F(QuitGameCanvasTest, TheCancelButtonClosesThePopupAndRemovesItsAction) {
  quit_->Show();
  // One frame is enough for the show to end here, as this test adds no 0.3 s animation.
  host_.Frame();
  ASSERT_TRUE(QuitActionPushed());
  host_->Events().Tap(CenterOf("Popup/Panel/CancelButton"));
  host_.Frame();
  EXPECT_FALSE(prompt_->IsActive());
  EXPECT_FALSE(QuitActionPushed());
  EXPECT_FALSE(host_->QuitRequested());
}

TEST_F(QuitGameCanvasTest, TheQuitButtonEndsTheGame) {
  quit_->Show();
  host_.Frame();
  host_->Events().Tap(CenterOf("Popup/Panel/QuitButton"));
  EXPECT_TRUE(host_->QuitRequested());
}

TEST_F(QuitGameCanvasTest, WithoutItsElementShowAndHideAreLogged) {
  TestSupport::CaptureLog log;
  quit_->uiElement = nullptr;
  quit_->Show();
  quit_->Hide();
  // One error comes from Show and one from Hide; both must return without touching the null
  // element.
  EXPECT_EQ(log.CountErrors(), 2);
  EXPECT_TRUE(log.Contains("the popup element is missing", Engine::LogLevel::Error));
}

}  // namespace
