#include "game/menus/rating/rate_us_canvas.h"
#include "game/menus/rating/rate_us_canvas_prefab.h"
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

TEST_F(PopupCanvasTest, TheRatingPromptRespectsAPastRatingAndShowsItsLaterButtonAfterTwoSeconds) {
  Fenra::RateUsCanvas* prompt = Fenra::BuildRateUsCanvas(&host_->SceneRoot());
  ASSERT_NE(prompt, nullptr);
  struct Case {
    const char* name;
    int hasRate;
    bool force;
    bool shown;
  };
  const Case cases[] = {
      {"rated already, forced", 1, true, false},
      {"not rated, not forced, no remote gate", 0, false, false},
      {"not rated, forced", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_.SetInt(Fenra::PrefKeys::HasRate, c.hasRate);
    prompt->Show(c.force);
    host_.Frame();
    EXPECT_EQ(prompt->IsShowing(), c.shown);
    EXPECT_EQ(Pushed(prompt, &Fenra::RateUsCanvas::Hide), c.shown);
  }
  Engine::Node* later = prompt->laterButton.Get();
  EXPECT_FALSE(later->ActiveSelf());
  host_.Advance(1.5);
  EXPECT_FALSE(later->ActiveSelf());
  host_.Advance(0.6);
  EXPECT_TRUE(later->ActiveSelf());
  EXPECT_EQ(prompt->SelectedStars(), 0);

  host_->Events().Tap(CenterOf(prompt->GetNode(), "Popup/Panel/LaterButton"));
  host_.Frame();
  EXPECT_FALSE(prompt->IsShowing());
  EXPECT_FALSE(Pushed(prompt, &Fenra::RateUsCanvas::Hide));
}

}  // namespace
