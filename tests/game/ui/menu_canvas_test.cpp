/*
 * Checks that showing and hiding a menu switches a separate parent canvas, while the menu's own
 * node stays active. The fixture makes the two nodes siblings, gives the menu one show animation
 * and no hide animation, and records the hide callbacks. Callbacks and animations write to the
 * same trace, so one comparison covers their order.
 */
#include "game/ui/menu_canvas.h"

#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::UI::MenuCanvas;
using UITestSupport::Trace;

// The menu's element and its parent canvas are separate nodes, so the test sees which one counts.
class MenuCanvasTest : public UITestSupport::UIFixture {
 protected:
  MenuCanvasTest() {
    parent_ = AddFull(canvas_, "MenuParent");
    elementNode_ = AddFull(canvas_, "Menu", true);
    menu_ = elementNode_->AddComponent<MenuCanvas>();
    menu_->SetParentCanvas(parent_);
    menu_->setActiveOnComplete = false;  // a menu canvas switches its parent all the same
    menu_->onStartHide = [this] { trace_.push_back("onStartHide"); };
    menu_->onCompleteHide = [this] { trace_.push_back("onCompleteHide"); };
    menu_->SetShowAnimations({Ref(AddAnimation(elementNode_, "show", 0.2f))});
  }

  Engine::Node* parent_ = nullptr;
  Engine::Node* elementNode_ = nullptr;
  MenuCanvas* menu_ = nullptr;
};

TEST_F(MenuCanvasTest, ShowAndHideSwitchTheParentCanvasAndLeaveTheOwnNodeAlone) {
  // Starting from an inactive parent proves that Show itself turns it on, before any frame has
  // run.
  parent_->SetActive(false);
  EXPECT_EQ(menu_->ParentCanvas(), parent_);
  EXPECT_FALSE(menu_->IsActive());
  Engine::Task<void> shown = menu_->Show();
  EXPECT_TRUE(parent_->ActiveSelf());
  EXPECT_TRUE(menu_->IsActive());
  ASSERT_TRUE(RunUntilDone(shown));

  Engine::Task<void> hidden = menu_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(parent_->ActiveSelf());
  EXPECT_FALSE(menu_->IsActive());
  EXPECT_TRUE(elementNode_->ActiveSelf());
  // With no hide animation set, onCompleteHide directly follows onStartHide.
  EXPECT_EQ(trace_, (Trace{"show start", "show end", "onStartHide", "onCompleteHide"}));
}

TEST_F(MenuCanvasTest, HideRunsOnlyWhileTheParentCanvasIsActive) {
  parent_->SetActive(false);
  Engine::Task<void> hidden = menu_->Hide();
  // Completed without a frame, and the empty trace shows that neither hide callback ran.
  EXPECT_TRUE(hidden.IsCompleted());
  EXPECT_TRUE(trace_.empty());
  EXPECT_TRUE(elementNode_->ActiveSelf());
}

TEST_F(MenuCanvasTest, WithoutAParentCanvasItIsNeverActiveAndSaysSo) {
  TestSupport::CaptureLog log;
  menu_->SetParentCanvas(nullptr);
  EXPECT_FALSE(menu_->IsActive());
  // Even the forced hide has nothing to switch here: it completes at once, leaves the element's
  // node active and logs an error.
  Engine::Task<void> forced = menu_->ForceHide();
  EXPECT_TRUE(forced.IsCompleted());
  EXPECT_TRUE(elementNode_->ActiveSelf());
  EXPECT_TRUE(log.Contains("the parent canvas is missing", Engine::LogLevel::Error));
}

}  // namespace
