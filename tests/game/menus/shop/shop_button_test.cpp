/*
 * Tests the button that opens the shop popup on its Special section. Two flags act separately:
 * canClick decides whether the button's own listeners run, and the show-popup setting decides
 * whether the shop opens, so clicks_ and the shop's state are checked side by side. Before a press
 * the shop is usually left closed on another section, which tells a real opening on Special from a
 * section that was there already.
 */
#include "game/menus/shop/shop_button.h"

#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/shop/shop_button_prefab.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "tests/game/ui/popup_fixture.h"

#include <gtest/gtest.h>

namespace {

using Fenra::ShopTab;

class ShopButtonTest : public UITestSupport::PopupCanvasTest {
 protected:
  ShopButtonTest() {
    button_ = Fenra::BuildShopButton(canvas_, {300, 800});
    button_->AddClickListener([this] { ++clicks_; });
  }

  // The pointer pressing the button, as the event system hands it over (also while the shop's dim
  // covers it).
  void Press() {
    button_->HandlePointerDown({});
    host_.Frame();
  }
  // Scrolls the shop to another section and closes it, so an opening on Special shows.
  void LeaveShopOn(ShopTab tab) {
    // The shop may still be open from an earlier press, and a Show on an open popup would not
    // change its section.
    CloseShop();
    // The show task ends only once the shop has closed, so it is handed to the popup to run
    // instead of being waited for.
    shop_->StartTask(shop_->Show(tab));
    host_.Frame();
    CloseShop();
    ASSERT_EQ(shop_->CurrentTab(), tab);
    ASSERT_FALSE(shop_->IsShowing());
  }

  void CloseShop() {
    shop_->Hide();
    // Waits for isShow and not for IsShowing, since isShow can stay set after the panel has gone.
    ASSERT_TRUE(host_->RunUntil([this] { return !shop_->isShow; }, 5.0)) << "the shop did not close";
  }

  // Built by the initializer, so the popup exists before the constructor body builds the button.
  Fenra::ShopPopup* shop_ = Fenra::BuildShopPopup(&host_->SceneRoot());
  Fenra::ShopButton* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ShopButtonTest, EveryPressOpensTheShopOnSpecialWhateverCanClickSays) {
  ASSERT_NE(button_, nullptr);
  EXPECT_TRUE(button_->ShowPopup()) << "on by default";
  struct Case {
    bool canClick;
    int clicks;  // the button's own press steps run only with canClick
  };
  // The last case repeats the first to show that a press with canClick off leaves no lasting
  // effect.
  const Case cases[] = {{true, 1}, {false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canClick ? "canClick" : "cannot click");
    LeaveShopOn(ShopTab::Ticket);
    clicks_ = 0;
    button_->canClick = c.canClick;
    Press();
    EXPECT_TRUE(shop_->IsShowing());
    EXPECT_EQ(shop_->CurrentTab(), ShopTab::Special);
    EXPECT_EQ(clicks_, c.clicks);
  }
}

// The shop popup shows once: a press while it is open leaves it on its section.
TEST_F(ShopButtonTest, APressOnAnOpenShopLeavesItAsItIs) {
  shop_->StartTask(shop_->Show(ShopTab::Hint));
  host_.Frame();
  Press();
  EXPECT_TRUE(shop_->IsShowing());
  EXPECT_EQ(shop_->CurrentTab(), ShopTab::Hint);
}

TEST_F(ShopButtonTest, WithShowPopupOffItIsAPlainButton) {
  button_->SetShowPopup(false);
  // This opens the shop through its own Show and not through the button, so the switched-off
  // setting does not get in the way.
  LeaveShopOn(ShopTab::Gold);
  for (int press = 0; press < 2; ++press) Press();
  EXPECT_FALSE(shop_->IsShowing());
  EXPECT_EQ(shop_->CurrentTab(), ShopTab::Gold);
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ShopButtonTest, ATapOfThePlayerOpensTheShop) {
  const Engine::Vector2 centre = Engine::UI::RectTransform::Of(button_->GetNode())->WorldRect().Center();
  host_->Events().Tap(centre);
  host_.Frame();
  EXPECT_TRUE(shop_->IsShowing());
  EXPECT_EQ(shop_->CurrentTab(), ShopTab::Special);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ShopButtonTest, WithoutAShopPopupAPressLogsAndStillClicks) {
  // The popup is gone after this and the next frame, so shop_ must not be used in the rest of the
  // test.
  Engine::Destroy(shop_->GetNode());
  host_.Frame();
  ASSERT_EQ(Fenra::ShopPopup::Instance(), nullptr);
  Press();
  // The missing popup is logged as an error but does not stop the button's own press steps.
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(log_.Contains("there is no shop popup", Engine::LogLevel::Error));
}

TEST_F(ShopButtonTest, TheBuilderNeedsAParent) {
  EXPECT_EQ(Fenra::BuildShopButton(nullptr, {0, 0}), nullptr);
  EXPECT_TRUE(log_.Contains("BuildShopButton() --> the parent is missing", Engine::LogLevel::Error));
  EXPECT_EQ(button_->GetNode()->Name(), "ShopButton");
}

}  // namespace
