/*
 * Tests the coin offer that pays for a watched rewarded ad, using its own click handlers and a
 * simulated ad network. A test sets the coin count, opens the offer and keeps the returned task,
 * presses watch or close, and lets the ad end with FinishAd. The task completes when the offer
 * closes, so running frames until it is done marks the end of a round. A reward can still arrive
 * after that, in which case the wallet is polled instead.
 */
#include "game/menus/shop/rewarded_coin_module.h"

#include "engine/ui/text.h"
#include "game/menus/shop/rewarded_coin_module_prefab.h"
#include "game/ui/ui_element.h"
#include "tests/game/menus/shop/shop_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::RewardedCoinModule;
using Fenra::Extensions::Database::ExtensionMethods::Count;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using RewardedOutcome = RewardedAdResult;
using Strings = std::vector<std::string>;

class RewardedCoinModuleTest : public ShopTests::ShopFixture {
 protected:
  RewardedCoinModuleTest() {
    offer_ = Fenra::BuildRewardedCoinModule(&host_->SceneRoot());
    host_.Frame();
  }

  // Opens the offer (not waited for) and lets its show run out.
  Engine::Task<void> Open() {
    // The task stays unfinished until the offer closes, so waiting for it here would hang on a
    // press the test has not made yet.
    Engine::Task<void> shown = offer_->Show();
    host_.Advance(0.5);
    return shown;
  }

  std::string Shown() const { return offer_->coinCountText.Get()->GetText(); }
  bool PanelUp() const { return offer_->uiElement.Get()->IsActive(); }

  RewardedCoinModule* offer_ = nullptr;
};

TEST_F(RewardedCoinModuleTest, ARewardedAdPaysTheAmountFiveCoinsPerIconAndThenCloses) {
  struct Case {
    int amount;
    const char* text;
    std::vector<int> coins;  // the coin count after each landed icon
  };
  // From a start of 10, the amount 25 lands as 15, 20, 25, 30, 35.
  const Case cases[] = {
      {25, "+25", ShopTests::StepsOfFive(10, 5)},
      {3, "+3", {}},  // below one icon: nothing flies, nothing is added, and the offer still closes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    SetCount(ItemType::Coin, 10);
    // Drops the previous case's entries and whatever SetCount recorded, so CountsOf holds only the
    // steps of this payment.
    ForgetChanges();
    analytics.Clear();
    remote_->ShopReturnRewardedCoin = c.amount;
    Engine::Task<void> shown = Open();
    EXPECT_EQ(Shown(), c.text);
    EXPECT_TRUE(PanelUp());
    offer_->OnClickWatch();
    FinishAd();
    ASSERT_TRUE(RunUntilDone(shown));
    EXPECT_EQ(CountsOf(ItemType::Coin), c.coins);
    // Integer division drops what does not fill an icon: 25 gives 10 + 5 * 5 = 35, and 3 gives 10
    // + 5 * 0 = 10.
    EXPECT_EQ(Count(ItemType::Coin), 10 + 5 * (c.amount / 5));
    // Both events are expected for the amount 3 as well, so they follow the rewarded ad and not
    // the coins added.
    EXPECT_EQ(analytics.Names(), (Strings{"c_add_rewarded_total", "c_add_shopreturn_rewarded"}));
    EXPECT_FALSE(PanelUp());
    EXPECT_FALSE(offer_->isShow);
  }
}

TEST_F(RewardedCoinModuleTest, AnAdWithoutARewardPaysNothingLogsNothingAndLeavesTheOfferOpenForAnotherTry) {
  for (RewardedOutcome outcome : {RewardedOutcome::Cancelled, RewardedOutcome::NotLoaded}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    SetCount(ItemType::Coin, 40);
    Engine::Task<void> shown = Open();
    ScriptAd(outcome);
    offer_->OnClickWatch();
    FinishAd();
    // A second passes so that a payment or a close started by mistake would have time to show.
    host_.Advance(1.0);
    EXPECT_EQ(Count(ItemType::Coin), 40);
    EXPECT_TRUE(analytics.Names().empty());
    EXPECT_TRUE(PanelUp());
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_FALSE(offer_->hasClickWatch) << "the watch button is usable again";
    // The offer has to be closed before the next outcome, because a Show on an open offer returns
    // at once and changes nothing.
    offer_->OnClickClose();
    ASSERT_TRUE(RunUntilDone(shown));
  }
}

TEST_F(RewardedCoinModuleTest, ASecondWatchPressDuringTheAdIsIgnored) {
  SetCount(ItemType::Coin, 0);
  Engine::Task<void> shown = Open();
  offer_->OnClickWatch();
  host_.Frames(3);
  ASSERT_TRUE(ads_->Showing());
  // With another ad ready, a lack of ads cannot be what stops the second show.
  ads_->LoadNextRewarded();
  offer_->OnClickWatch();
  host_.Frames(3);
  EXPECT_EQ(ads_->RewardedShows(), 1);
  FinishAd();
  ASSERT_TRUE(RunUntilDone(shown));
  // The test sets no amount, so 25 is what the configuration starts with. A second payment would
  // make it 50.
  EXPECT_EQ(Count(ItemType::Coin), 25);
}

TEST_F(RewardedCoinModuleTest, TheCloseButtonWorksDuringTheAdAndALateRewardIsStillPaid) {
  SetCount(ItemType::Coin, 0);
  Engine::Task<void> shown = Open();
  offer_->OnClickWatch();
  offer_->OnClickClose();
  ASSERT_TRUE(RunUntilDone(shown)) << "closing ends the offer while the ad still runs";
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(Count(ItemType::Coin), 0);
  FinishAd();
  // The offer's task is already complete, so the wallet itself is polled for the late coins.
  ASSERT_TRUE(RunUntil([] { return Count(ItemType::Coin) == 25; }));
  EXPECT_EQ(analytics.Names(), (Strings{"c_add_rewarded_total", "c_add_shopreturn_rewarded"}));
  EXPECT_FALSE(PanelUp());
}

// An open offer is not opened again: no second sound, and a watch press being served stays so
// (no second ad), while the first caller still waits for the close.
TEST_F(RewardedCoinModuleTest, ShowingTheOpenOfferAgainChangesNothing) {
  SetCount(ItemType::Coin, 0);
  Engine::Task<void> first = Open();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), 1);
  offer_->OnClickWatch();
  Engine::Task<void> second = offer_->Show();
  // Whoever awaits the second call goes on at once, while the offer is still up.
  EXPECT_TRUE(second.IsCompleted());
  host_.Frames(3);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), 1);
  EXPECT_TRUE(offer_->hasClickWatch);
  ASSERT_TRUE(ads_->Showing());
  ads_->LoadNextRewarded();
  offer_->OnClickWatch();
  EXPECT_EQ(ads_->RewardedShows(), 1);
  EXPECT_FALSE(first.IsCompleted());
  FinishAd();
  ASSERT_TRUE(RunUntilDone(first));
  EXPECT_EQ(Count(ItemType::Coin), 25);
}

TEST_F(RewardedCoinModuleTest, TheBackKeyDoesNotCloseTheOffer) {
  Engine::Task<void> shown = Open();
  // The offer puts no action of its own on the back-key stack, so the key press below finds
  // nothing to run.
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  buttons_->OnClickBackButton();
  host_.Advance(0.5);
  EXPECT_TRUE(PanelUp());
  EXPECT_FALSE(shown.IsCompleted());
}

}  // namespace
