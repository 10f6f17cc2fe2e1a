/*
 * Tests the shop popup together with the coin offer that comes up when it closes. The task from
 * Show covers both: Hide takes the panel down and brings up the offer, and closing the offer
 * completes the task and clears isShow. In between, IsShowing is already false while isShow is
 * still true. A test that hides the shop therefore gives the offer time to appear and closes it
 * before waiting for the end.
 */
#include "game/menus/shop/shop_popup.h"

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/rewarded_coin_module_prefab.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/menus/shop/shop_rewarded_coin_pack.h"
#include "game/ui/ui_element.h"
#include "tests/game/menus/shop/shop_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using Fenra::ShopPopup;
using Fenra::ShopTab;
using Fenra::Extensions::Database::ExtensionMethods::Count;

class ShopPopupTest : public ShopTests::ShopFixture {
 protected:
  ShopPopupTest() {
    shop_ = Fenra::BuildShopPopup(&host_->SceneRoot());
    offer_ = Fenra::BuildRewardedCoinModule(&host_->SceneRoot());
    host_.Frame();
  }

  Engine::Vector2 ContentPosition() const { return shop_->content.Get()->AnchoredPosition(); }
  // The tab's value is the index into rectTargets, so the order of the targets has to match the
  // enum.
  float SectionY(ShopTab tab) const {
    return shop_->rectTargets[static_cast<std::size_t>(tab)].Get()->AnchoredPosition().y;
  }
  bool OfferUp() const { return offer_->uiElement.Get()->IsActive(); }

  ShopPopup* shop_ = nullptr;
  Fenra::RewardedCoinModule* offer_ = nullptr;
};

TEST_F(ShopPopupTest, EachSectionOpensWithTheContentScrolledToMinusItsTargetsY) {
  ASSERT_EQ(shop_->rectTargets.size(), 4u);
  struct Case {
    // The lambdas capture nothing and so convert to a plain function pointer; whatever the opening
    // call returns is dropped.
    void (*open)(ShopPopup&);
    ShopTab tab;
  };
  const Case cases[] = {{[](ShopPopup& shop) { shop.ShowHint(); }, ShopTab::Hint},
                        {[](ShopPopup& shop) { shop.ShowGold(); }, ShopTab::Gold},
                        {[](ShopPopup& shop) { shop.ShowTicket(); }, ShopTab::Ticket},
                        {[](ShopPopup& shop) { shop.ShowSpecial(); }, ShopTab::Special}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tab));
    c.open(*shop_);
    // isShow is set within the opening call, before any frame has run.
    EXPECT_TRUE(shop_->isShow);
    host_.Advance(0.5);
    EXPECT_EQ(shop_->CurrentTab(), c.tab);
    EXPECT_FLOAT_EQ(ContentPosition().x, 0);
    EXPECT_FLOAT_EQ(ContentPosition().y, -SectionY(c.tab));
    shop_->Hide();
    host_.Advance(0.5);
    offer_->OnClickClose();
    // The next case has to start from a fully closed shop, because a Show on an open one would not
    // scroll.
    ASSERT_TRUE(RunUntil([this] { return !shop_->isShow; }));
  }
  // Keeps the comparison above from passing for free: with the hint section at 0, it would hold
  // without any scrolling.
  EXPECT_GT(-SectionY(ShopTab::Hint), 0.0f) << "the hint section lies below the top";
}

TEST_F(ShopPopupTest, AWaitingCallerResumesOnlyAfterTheCoinOfferHasClosed) {
  Engine::Task<void> shown = shop_->Show(ShopTab::Special);
  host_.Advance(0.5);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), 1);
  shop_->Hide();
  host_.Advance(1.0);
  EXPECT_FALSE(shop_->IsShowing());
  EXPECT_TRUE(OfferUp()) << "closing the popup brings up the shop-return offer";
  // The panel is down, but a caller that wants to go on after the shop must not do so while the
  // offer covers the screen.
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_TRUE(shop_->isShow);
  offer_->OnClickClose();
  ASSERT_TRUE(RunUntilDone(shown));
  EXPECT_FALSE(shop_->isShow);
  EXPECT_FALSE(OfferUp());
}

TEST_F(ShopPopupTest, TheBackKeyClosesThePopupInsteadOfTheScreenBeneath) {
  int beneath = 0;
  // This action goes on the stack before the popup opens, so the popup's Hide lies above it and
  // takes the key. A key press that reached both would raise beneath to 1.
  buttons_->AddEventToBackButton(Fenra::Events::BackAction::Named(&beneath, "Beneath", [&beneath] { ++beneath; }));
  Engine::Task<void> shown = shop_->Show(ShopTab::Gold);
  host_.Advance(0.5);
  EXPECT_TRUE(Pushed(shop_, &ShopPopup::Hide));
  buttons_->OnClickBackButton();
  host_.Advance(1.0);
  EXPECT_EQ(beneath, 0);
  EXPECT_FALSE(shop_->IsShowing());
  EXPECT_FALSE(Pushed(shop_, &ShopPopup::Hide));
  EXPECT_TRUE(OfferUp());
  offer_->OnClickClose();
  ASSERT_TRUE(RunUntilDone(shown));
}

// A second Show while the popup is open neither scrolls nor waits; the first caller still waits
// for the close.
TEST_F(ShopPopupTest, ASecondShowWhileOpenReturnsAtOnceWithoutScrolling) {
  Engine::Task<void> first = shop_->Show(ShopTab::Ticket);
  host_.Advance(0.5);
  // Asks for a different section, so that a second call that was served would show in the tab, the
  // scroll position and a sound count of 2.
  Engine::Task<void> second = shop_->Show(ShopTab::Hint);
  EXPECT_TRUE(second.IsCompleted());
  host_.Advance(0.5);
  EXPECT_EQ(shop_->CurrentTab(), ShopTab::Ticket);
  EXPECT_FLOAT_EQ(ContentPosition().y, -SectionY(ShopTab::Ticket));
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), 1);
  EXPECT_FALSE(first.IsCompleted());
  shop_->Hide();
  host_.Advance(0.5);
  offer_->OnClickClose();
  ASSERT_TRUE(RunUntilDone(first));
}

TEST_F(ShopPopupTest, ThePopupsCoinPackPaysItsCoinsForARewardedAd) {
  Fenra::Extensions::Database::ExtensionMethods::SetCount(ItemType::Coin, 0);
  Engine::Task<void> shown = shop_->Show(ShopTab::Gold);
  host_.Advance(0.5);
  const Engine::Node* gold = shop_->rectTargets[static_cast<std::size_t>(ShopTab::Gold)].Get()->GetNode();
  // The search starts at the gold section's target, so it finds the pack that is on screen after
  // the scroll.
  auto* pack = gold->GetComponentInChildren<Fenra::ShopRewardedCoinPack>();
  ASSERT_NE(pack, nullptr);
  // The rectangle is read after the content has scrolled to Gold. Taken earlier, its centre could
  // lie where the button no longer is.
  const Engine::Rect rect = Engine::UI::RectTransform::Of(pack->GetNode()->Find("WatchButton"))->WorldRect();
  host_->Events().Tap(rect.Center());
  // The tap needs these frames to reach the pack and ask for an ad, as FinishAd fails when none
  // was asked for.
  host_.Frames(2);
  FinishAd();
  // The coins are paid while the shop is still open, so they are awaited before Hide and cannot
  // come from the offer.
  ASSERT_TRUE(RunUntil([] { return Count(ItemType::Coin) == 25; }));
  shop_->Hide();
  host_.Advance(0.5);
  offer_->OnClickClose();
  ASSERT_TRUE(RunUntilDone(shown));
}

}  // namespace
