/*
 * Checks the loading overlay and the connection notice together with the button manager that
 * handles the back key. The overlay holds a block on the key from the start of its show until its
 * hide has ended, and the key works again once no block is left. The notice instead registers its
 * own Hide as a back action, and its Show task stays open until the player has closed it. The
 * tests read the state between animation steps on a manual clock, because the order of these
 * changes is what matters.
 */
#include "game/popups/connection_failed_canvas.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/loading_canvas_prefab.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;
using namespace Fenra::Extensions::Database::ExtensionMethods;
using UITestSupport::PopupCanvasTest;

TEST_F(PopupCanvasTest, TheLoadingOverlaySwitchesTheBackKeyOffWhileItIsUp) {
  Fenra::LoadingCanvas* loading = Fenra::BuildLoadingCanvas(&host_->SceneRoot());
  ASSERT_NE(loading, nullptr);
  Fenra::UI::UIElement* overlay = loading->uiElement.Get();
  // Show and hide last 0.3 s each, which leaves time to look at the state while they are still
  // running.
  overlay->SetShowAnimations({Ref(AddAnimation(canvas_, "loading show", 0.3f))});
  overlay->SetHideAnimations({Ref(AddAnimation(canvas_, "loading hide", 0.3f))});
  EXPECT_FALSE(loading->IsShowing());

  Engine::Task<void> shown = loading->Show();
  // The key is blocked as soon as Show is called, not when the animation ends, so a press during
  // the fade does not reach the screen below.
  EXPECT_FALSE(buttons_->canClickBack());
  EXPECT_FALSE(shown.IsCompleted());
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_TRUE(loading->IsShowing());

  Engine::Task<void> again = loading->Show();
  EXPECT_TRUE(again.IsCompleted()) << "already shown";

  Engine::Task<void> hidden = loading->Hide();
  // 0.1 s into a 0.3 s hide, so the overlay is still partly up.
  host_.Advance(0.1);
  EXPECT_FALSE(buttons_->canClickBack()) << "the back key comes back only once hidden";
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(buttons_->canClickBack());
  EXPECT_FALSE(loading->IsShowing());
}

TEST_F(PopupCanvasTest, TheConnectionNoticeCompletesOnlyOnceThePlayerHasClosedIt) {
  Fenra::ConnectionFailedCanvas* notice = Fenra::BuildConnectionFailedCanvas(&host_->SceneRoot());
  ASSERT_NE(notice, nullptr);
  Engine::Task<void> shown = notice->Show();
  // A full second passes without input and the task is still open, so it is waiting for the player
  // and not for an animation.
  host_.Advance(1.0);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));

  Engine::Task<void> second = notice->Show();
  EXPECT_TRUE(second.IsCompleted()) << "already shown";
  // The second Show must not register Hide again, or one close would leave a stale back action
  // behind.
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);

  // Closes the notice through a real tap at the button's position, so the button's wiring is
  // tested too.
  host_->Events().Tap(CenterOf(notice->GetNode(), "Popup/Panel/OkButton"));
  ASSERT_TRUE(RunUntilDone(shown, 0.5));
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_FALSE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));
}

// The loading overlay with a 0.3 s show and hide, a sound manager that knows the appear sound and
// a back-key action that counts the presses that reach it.
class LoadingOverlayTest : public PopupCanvasTest {
 protected:
  LoadingOverlayTest() {
    sounds_ = host_->CreateNode("SoundManager")->AddComponent<Fenra::SoundManager>();
    sounds_->soundClips = {{Fenra::SoundType::SFX_UI_Appear_Generic, {"appear.wav"}, {}}};
    loading_ = Fenra::BuildLoadingCanvas(&host_->SceneRoot());
    overlay_ = loading_->uiElement.Get();
    overlay_->SetShowAnimations({Ref(AddAnimation(canvas_, "loading show", 0.3f))});
    overlay_->SetHideAnimations({Ref(AddAnimation(canvas_, "loading hide", 0.3f))});
    // Stands for the screen under the overlay: its counter rises only when a press gets past the
    // blocks.
    buttons_->AddEventToBackButton(BackAction::Named(this, "count", [this] { ++backPresses_; }));
    // Input state is shared by the whole program, so it is cleared here and in the destructor to
    // keep a pressed key from reaching another test.
    Engine::Input::Reset();
  }
  ~LoadingOverlayTest() override { Engine::Input::Reset(); }

  int AppearSounds() const {
    int count = 0;
    for (const auto& record : audio_.Played()) count += record.clip == "appear.wav" ? 1 : 0;
    return count;
  }
  // The press takes effect in the frame that follows, so the counter can be read right after this
  // call.
  void PressBack() {
    Engine::Input::PressKey(Engine::Key::Escape);
    host_.Frame();
  }

  // Members are built before the constructor body runs, so the fake audio is in place when the
  // sound manager is created.
  TestSupport::FakeAudio audio_;
  Fenra::SoundManager* sounds_ = nullptr;
  Fenra::LoadingCanvas* loading_ = nullptr;
  Fenra::UI::UIElement* overlay_ = nullptr;
  int backPresses_ = 0;
};

TEST_F(LoadingOverlayTest, ItsShowPlaysTheAppearSoundOnceAndAShowWhileUpTouchesNothing) {
  Engine::Task<void> shown = loading_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_EQ(AppearSounds(), 1);
  Engine::Task<void> again = loading_->Show();
  EXPECT_TRUE(again.IsCompleted());
  host_.Advance(0.1);
  EXPECT_EQ(AppearSounds(), 1);
  // Blocks are counted. A second block from the repeated Show would survive the single Hide and
  // leave the key off.
  EXPECT_EQ(buttons_->BackKeyBlocks(), 1) << "one overlay, one block";

  Engine::Task<void> hidden = loading_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(buttons_->canClickBack());
  PressBack();
  EXPECT_EQ(backPresses_, 1);
}

TEST_F(LoadingOverlayTest, AnotherOverlayEndingItsBlockLeavesTheBackKeyOffWhileLoadingIsUp) {
  Engine::Task<void> shown = loading_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  // A popup that held the key off while it animated, and ends while the overlay is still up.
  Fenra::Events::ButtonManager::BackKeyBlock popupAnimation = buttons_->BlockBackKey();
  // The popup gives back its own block alone. With a plain on/off flag, this release would switch
  // the key on under the overlay.
  popupAnimation.Release();
  EXPECT_FALSE(buttons_->canClickBack());
  PressBack();
  EXPECT_EQ(backPresses_, 0) << "the back key reached the screen under the loading overlay";

  Engine::Task<void> hidden = loading_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  PressBack();
  EXPECT_EQ(backPresses_, 1);
}

TEST_F(LoadingOverlayTest, ItsHideLeavesTheBackKeyOffWhileAnotherOverlayHoldsIt) {
  Engine::Task<void> shown = loading_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  Fenra::Events::ButtonManager::BackKeyBlock otherOverlay = buttons_->BlockBackKey();
  // The reverse order: the overlay's hide returns its own block, and the key stays off until the
  // other holder releases too.
  Engine::Task<void> hidden = loading_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_FALSE(loading_->BlocksBackKey());
  EXPECT_FALSE(buttons_->canClickBack());
  otherOverlay.Release();
  EXPECT_TRUE(buttons_->canClickBack());
}

TEST_F(LoadingOverlayTest, AHideWhenItIsNotUpCompletesAndGivesBackOnlyWhatItHeld) {
  // Hide without an earlier Show has no block to return and must still complete, without the
  // appear sound.
  Engine::Task<void> hidden = loading_->Hide();
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(buttons_->canClickBack());
  host_.Advance(0.1);
  EXPECT_EQ(AppearSounds(), 0);

  Fenra::Events::ButtonManager::BackKeyBlock otherOverlay = buttons_->BlockBackKey();
  Engine::Task<void> hiddenAgain = loading_->Hide();
  ASSERT_TRUE(RunUntilDone(hiddenAgain));
  // The count stays at 1, the block of the other overlay; a hide that lowered it regardless would
  // free the key too early.
  EXPECT_EQ(buttons_->BackKeyBlocks(), 1) << "a hide released a block it did not hold";
}

TEST_F(LoadingOverlayTest, DestroyingTheOverlayWhileUpGivesTheBackKeyBack) {
  Engine::Task<void> shown = loading_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  // No Hide runs here, so the block has to be returned by the destruction itself, or the key would
  // stay off for good.
  Engine::Destroy(loading_->GetNode());
  host_.Frame();
  EXPECT_TRUE(buttons_->canClickBack());
  PressBack();
  EXPECT_EQ(backPresses_, 1);
}

TEST_F(LoadingOverlayTest, DestroyingTheOverlayDuringItsHideEndsTheHideWithoutTouchingIt) {
  Engine::Task<void> shown = loading_->Show();
  ASSERT_TRUE(RunUntilDone(shown));
  Engine::Task<void> hidden = loading_->Hide();
  host_.Advance(0.1);
  // The hide is suspended 0.1 s into its animation when its overlay goes away. The animation was
  // added to canvas_ and not to the overlay's node, so the hide can still be resumed later and
  // must then leave the destroyed overlay alone.
  Engine::Destroy(loading_->GetNode());
  // Runs well past the 0.3 s of the hide, so that any late resumption happens inside the test.
  host_.Advance(0.5);
  EXPECT_TRUE(buttons_->canClickBack());
}

TEST_F(PopupCanvasTest, TheBackKeyClosesTheConnectionNoticeAndTheCallerResumesOnlyOnceItIsGone) {
  Fenra::ConnectionFailedCanvas* notice = Fenra::BuildConnectionFailedCanvas(&host_->SceneRoot());
  ASSERT_NE(notice, nullptr);
  notice->uiElement->SetHideAnimations({Ref(AddAnimation(canvas_, "notice hide", 0.3f))});
  Engine::Input::Reset();
  Engine::Task<void> shown = notice->Show();
  host_.Advance(0.2);
  ASSERT_TRUE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));

  Engine::Input::PressKey(Engine::Key::Escape);
  host_.Frame();
  // The back action is removed as soon as the key is handled, while the hide is still running, so
  // a second press cannot start another hide.
  EXPECT_FALSE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  // Stops at about 0.25 s of the 0.3 s hide, just before its end, where an early resumption of the
  // caller would show.
  host_.Advance(0.25);
  EXPECT_TRUE(notice->IsShowing()) << "the hide is still running";
  EXPECT_FALSE(shown.IsCompleted()) << "the caller resumed before the notice was gone";
  ASSERT_TRUE(host_->RunUntil([notice] { return !notice->IsShowing(); }, 1.0, TestSupport::TestHost::kFrame));
  // Once the notice is gone the caller has to resume within 0.05 s, so the task follows the end of
  // the hide closely.
  ASSERT_TRUE(host_->RunUntil([&shown] { return shown.IsCompleted(); }, 0.05, TestSupport::TestHost::kFrame));
  Engine::Input::Reset();
}

}  // namespace
