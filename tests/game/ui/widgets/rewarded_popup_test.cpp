/*
 * Drives a popup that stores one reward callback through Show and spends it in OnClickOk, which
 * also deactivates the root node. Show only stores; making the popup visible is left to the scene,
 * so the tests call SetActive on the root themselves. Each test starts with the root open, no
 * callback stored and one host frame already run.
 */
#include "game/ui/widgets/rewarded_popup.h"

#include "engine/node.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

namespace {

class RewardedPopupTest : public UITestSupport::UIFixture {
 protected:
  RewardedPopupTest() {
    root_ = AddFull(canvas_, "RewardedPopup");
    popup_ = root_->AddComponent<RewardedPopup>();
    popup_->parent = root_;
    host_.Frame();
  }

  TestSupport::CaptureLog log_;
  Engine::Node* root_ = nullptr;
  RewardedPopup* popup_ = nullptr;
};

TEST_F(RewardedPopupTest, TheLastOneCreatedIsTheInstance) {
  EXPECT_EQ(RewardedPopup::Instance(), popup_);
  // The newer component takes over the instance while the first popup still exists.
  auto* second = AddFull(canvas_, "Second")->AddComponent<RewardedPopup>();
  host_.Frame();
  EXPECT_EQ(RewardedPopup::Instance(), second);
}

TEST_F(RewardedPopupTest, OkRunsTheStoredCallbackOnceAndClosesThePopup) {
  int runs = 0;
  // Hidden first, so that a Show that activated the root would be noticed.
  root_->SetActive(false);
  popup_->Show([&runs] { ++runs; });
  EXPECT_FALSE(root_->ActiveSelf()) << "Show changed the popup's visibility";
  root_->SetActive(true);
  popup_->OnClickOk();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(root_->ActiveSelf());
  // Opened again by the scene without a new Show: OK pays nothing a second time.
  root_->SetActive(true);
  popup_->OnClickOk();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(root_->ActiveSelf());
}

TEST_F(RewardedPopupTest, OkWithoutACallbackOnlyClosesThePopup) {
  popup_->OnClickOk();
  EXPECT_FALSE(root_->ActiveSelf());
}

TEST_F(RewardedPopupTest, ShowOnTheOpenPopupKeepsTheCallbackThePlayerIsLookingAt) {
  int first = 0;
  int second = 0;
  popup_->Show([&first] { ++first; });
  // Refused because the popup is both open and holding a callback. The first Show was accepted on
  // an open popup, since nothing was stored yet.
  popup_->Show([&second] { ++second; });
  EXPECT_TRUE(log_.Contains("RewardedPopup.Show() --> the popup is open for another reward; it keeps that one"));
  popup_->OnClickOk();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Closed, the popup takes the next opener's callback.
  popup_->Show([&second] { ++second; });
  root_->SetActive(true);
  popup_->OnClickOk();
  EXPECT_EQ(second, 1);
}

TEST_F(RewardedPopupTest, ACallbackMayLeaveANewOneForTheNextOk) {
  int runs = 0;
  popup_->Show([this, &runs] {
    ++runs;
    // Works only if OnClickOk takes the stored callback out before running it; clearing it
    // afterwards would wipe this new one. The first OK makes runs 1, the second adds 10, hence 11.
    popup_->Show([&runs] { runs += 10; });
  });
  popup_->OnClickOk();
  root_->SetActive(true);
  popup_->OnClickOk();
  EXPECT_EQ(runs, 11);
}

}  // namespace
