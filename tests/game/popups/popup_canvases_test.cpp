#include "game/popups/connection_failed_canvas.h"
#include "game/popups/connection_failed_canvas_prefab.h"
#include "game/popups/loading_canvas.h"
#include "game/popups/loading_canvas_prefab.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/data/item_extensions.h"
#include "game/ui/ui_element.h"
#include "tests/game/ui/popup_fixture.h"

#include <gtest/gtest.h>

namespace {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;
using namespace Fenra::Extensions::Database::ExtensionMethods;
using UITestSupport::PopupCanvasTest;

TEST_F(PopupCanvasTest, TheLoadingOverlaySwitchesTheBackKeyOffWhileItIsUp) {
  Fenra::LoadingCanvas* loading = Fenra::BuildLoadingCanvas(&host_->SceneRoot());
  ASSERT_NE(loading, nullptr);
  Fenra::UI::UIElement* overlay = loading->uiElement.Get();
  overlay->SetShowAnimations({Ref(AddAnimation(canvas_, "loading show", 0.3f))});
  overlay->SetHideAnimations({Ref(AddAnimation(canvas_, "loading hide", 0.3f))});
  EXPECT_FALSE(loading->IsShowing());

  Engine::Task<void> shown = loading->Show();
  EXPECT_FALSE(buttons_->canClickBack);
  EXPECT_FALSE(shown.IsCompleted());
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_TRUE(loading->IsShowing());

  Engine::Task<void> again = loading->Show();
  EXPECT_TRUE(again.IsCompleted()) << "already shown";

  Engine::Task<void> hidden = loading->Hide();
  host_.Advance(0.1);
  EXPECT_FALSE(buttons_->canClickBack) << "the back key comes back only once hidden";
  ASSERT_TRUE(RunUntilDone(hidden));
  EXPECT_TRUE(buttons_->canClickBack);
  EXPECT_FALSE(loading->IsShowing());
}

TEST_F(PopupCanvasTest, TheConnectionNoticeCompletesOnlyOnceThePlayerHasClosedIt) {
  Fenra::ConnectionFailedCanvas* notice = Fenra::BuildConnectionFailedCanvas(&host_->SceneRoot());
  ASSERT_NE(notice, nullptr);
  Engine::Task<void> shown = notice->Show();
  host_.Advance(1.0);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));

  Engine::Task<void> second = notice->Show();
  EXPECT_TRUE(second.IsCompleted()) << "already shown";
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);

  host_->Events().Tap(CenterOf(notice->GetNode(), "Popup/Panel/OkButton"));
  ASSERT_TRUE(RunUntilDone(shown, 0.5));
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_FALSE(Pushed(notice, &Fenra::ConnectionFailedCanvas::Hide));
}

}  // namespace
