/*
 * Tests when the hint purchase popup and the shop popup open, close and release what waits on
 * them. An open popup keeps its Hide on the back-key stack and takes it off when it closes, which
 * the tests check through Pushed.
 */
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/menus/shop/hint_buy_canvas_prefab.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_popup_prefab.h"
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

TEST_F(PopupCanvasTest, TheHintPopupRunsOnHideEveryTimeItHides) {
  Fenra::HintBuyCanvas* popup = Fenra::BuildHintBuyCanvas(&host_->SceneRoot());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Fenra::HintBuyCanvas::Instance(), popup);
  int hides = 0;
  popup->onHide = [&hides] { ++hides; };
  // Two rounds show that the callback survives the first hide; one call per round makes 2.
  for (ItemType type : {ItemType::Hint_Remove, ItemType::Hint_Fifty_Fifty}) {
    SCOPED_TRACE(static_cast<int>(type));
    popup->Show(type);
    host_.Frame();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->targetType, type);
    EXPECT_TRUE(Pushed(popup, &Fenra::HintBuyCanvas::Hide));
    // Closing through the back key, and not by a direct call, proves that the action on the stack
    // leads to onHide.
    buttons_->OnClickBackButton();
    host_.Frame();
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(Pushed(popup, &Fenra::HintBuyCanvas::Hide));
  }
  EXPECT_EQ(hides, 2);
}

TEST_F(PopupCanvasTest, AHintWithoutAPriceIsNeverGivenAway) {
  Fenra::HintBuyCanvas* popup = Fenra::BuildHintBuyCanvas(&host_->SceneRoot());
  // With 500 coins the purchase cannot fail for lack of money, so the missing price is what stops
  // it. Neither count may change.
  SetCount(ItemType::Coin, 500);
  const int hints = Count(ItemType::Hint_Remove);
  popup->Show(ItemType::Hint_Remove);
  popup->OnClickBuy1();
  EXPECT_EQ(Count(ItemType::Hint_Remove), hints);
  EXPECT_EQ(Count(ItemType::Coin), 500);
  EXPECT_TRUE(log_.Contains("the hint has no price", Engine::LogLevel::Error));
}

TEST_F(PopupCanvasTest, TheShopCompletesWhenClosedAndScrollsToItsTab) {
  Fenra::ShopPopup* shop = Fenra::BuildShopPopup(&host_->SceneRoot());
  ASSERT_NE(shop, nullptr);
  Engine::Task<void> shown = shop->Show(Fenra::ShopTab::Ticket);
  host_.Advance(0.5);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_EQ(shop->CurrentTab(), Fenra::ShopTab::Ticket);
  // The content moves up by a positive y to bring a section below the top into view.
  EXPECT_GT(shop->content.Get()->AnchoredPosition().y, 0.0f);
  shop->Hide();
  // No coin offer is built in this test, so hiding the shop is enough to end the task. With an
  // offer in the scene, the task would wait for that to close too.
  ASSERT_TRUE(RunUntilDone(shown, 0.5));
  EXPECT_FALSE(Pushed(shop, &Fenra::ShopPopup::Hide));
}

}  // namespace
