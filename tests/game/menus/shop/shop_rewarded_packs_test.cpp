/*
 * Tests the two shop packs that pay coins or tickets for a rewarded ad. A press asks for an ad,
 * and a rewarded result logs two events and sends off icons that add to the wallet as they land,
 * five coins or one ticket each. The coin pack takes its amount from the remote configuration,
 * while the ticket pack uses the reward set on it. The packs are put together by hand here, so the
 * helpers fill in the fields the packs need.
 */
#include "game/menus/shop/shop_rewarded_coin_pack.h"
#include "game/menus/shop/shop_rewarded_ticket_pack.h"

#include "engine/ui/text.h"
#include "tests/game/menus/shop/shop_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::ShopRewardedCoinPack;
using Fenra::ShopRewardedTicketPack;
using Fenra::Extensions::Database::ExtensionMethods::Count;
using Fenra::Extensions::Database::ExtensionMethods::Max;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using RewardedOutcome = RewardedAdResult;
using Strings = std::vector<std::string>;

class ShopRewardedPacksTest : public ShopTests::ShopFixture {
 protected:
  // A coin pack built inactive, as a prefab leaves it, with its amount label.
  ShopRewardedCoinPack* AddCoinPack() {
    Engine::Node* node = AddRect(canvas_, "CoinPack", {400, 800, 300, 400});
    // The node is switched off before the component is added, so the start position and the label
    // are in place by the time a test activates it. Activation is also when the label is expected
    // to show the amount.
    node->SetActive(false);
    auto* pack = node->AddComponent<ShopRewardedCoinPack>();
    pack->claimParticleStartPosition = Engine::UI::RectTransform::Of(node);
    pack->countText = node->AddChild("Count")->AddComponent<Engine::UI::Text>();
    return pack;
  }
  // The node stays active here, since this pack gets no label and its reward is set directly.
  ShopRewardedTicketPack* AddTicketPack(int reward) {
    Engine::Node* node = AddRect(canvas_, "TicketPack", {400, 300, 300, 400});
    auto* pack = node->AddComponent<ShopRewardedTicketPack>();
    pack->reward = reward;
    pack->claimParticleStartPosition = Engine::UI::RectTransform::Of(node);
    return pack;
  }
  // Presses, lets the ad end with the outcome and the flight run out.
  template <class Pack>
  void PressAndFinish(Pack* pack, RewardedOutcome outcome) {
    // The outcome has to be scripted before the press, because it must be known by the time the ad
    // shows.
    ScriptAd(outcome);
    pack->OnClick();
    FinishAd();
    // The wallet checks that follow rely on all icons having landed within these three seconds.
    host_.Advance(3.0);
  }
};

TEST_F(ShopRewardedPacksTest, TheCoinPackShowsTheRemoteAmountAndPaysFiveCoinsPerWholeFive) {
  struct Case {
    int amount;
    const char* shown;
  };
  // 27 is shown in full but pays 25: 27 / 5 gives five whole icons, and the remaining 2 coins are
  // not paid. Both cases therefore step through 105, 110, 115, 120, 125.
  for (const Case& c : {Case{25, "25"}, Case{27, "27"}}) {
    SCOPED_TRACE(c.amount);
    remote_->ShopReturnRewardedCoin = c.amount;
    ShopRewardedCoinPack* pack = AddCoinPack();
    pack->GetNode()->SetActive(true);
    EXPECT_EQ(pack->countText.Get()->GetText(), c.shown);
    SetCount(ItemType::Coin, 100);
    ForgetChanges();
    PressAndFinish(pack, RewardedOutcome::Rewarded);
    // The field keeps the configured amount, 27 in the second case, and not the 25 that are paid.
    EXPECT_EQ(pack->reward, c.amount);
    EXPECT_EQ(CountsOf(ItemType::Coin), ShopTests::StepsOfFive(100, 5)) << "five icons of five coins";
    EXPECT_EQ(Count(ItemType::Coin), 125);
  }
}

TEST_F(ShopRewardedPacksTest, TheCoinPackReadsTheAmountAgainAtEveryPress) {
  SetCount(ItemType::Coin, 0);
  ShopRewardedCoinPack* pack = AddCoinPack();
  pack->GetNode()->SetActive(true);
  PressAndFinish(pack, RewardedOutcome::Rewarded);
  remote_->ShopReturnRewardedCoin = 10;
  PressAndFinish(pack, RewardedOutcome::Rewarded);
  EXPECT_EQ(pack->reward, 10);
  // The first press pays the starting amount of 25 and the second pays 10. An amount kept from the
  // first press would give 50.
  EXPECT_EQ(Count(ItemType::Coin), 35);
}

TEST_F(ShopRewardedPacksTest, TheTicketPackAddsItsTicketsOneIconEachEvenPastTheCap) {
  const int cap = Max(ItemType::Ticket);
  ASSERT_GT(cap, 0);
  // Starting exactly at the cap puts the very first ticket past it, so a limit applied to rewards
  // would show at once.
  SetCount(ItemType::Ticket, cap);
  ForgetChanges();
  ShopRewardedTicketPack* pack = AddTicketPack(2);
  PressAndFinish(pack, RewardedOutcome::Rewarded);
  // Two entries, and not a single jump to cap + 2, prove that each icon adds its own ticket.
  EXPECT_EQ(CountsOf(ItemType::Ticket), (std::vector<int>{cap + 1, cap + 2}));
  EXPECT_EQ(Count(ItemType::Ticket), cap + 2);
}

// Only a rewarded ad logs the pack's events (the total first) and pays; any other result leaves
// the wallet and the analytics alone.
TEST_F(ShopRewardedPacksTest, EachPackLogsItsEventsInOrderAndPaysOnlyForARewardedAd) {
  struct Case {
    RewardedOutcome outcome;
    bool paid;
  };
  // The paid case comes first, so the unpaid ones also show that nothing of its reward or events
  // carries over.
  const Case cases[] = {{RewardedOutcome::Rewarded, true},
                        {RewardedOutcome::Cancelled, false},
                        {RewardedOutcome::NotLoaded, false}};
  ShopRewardedCoinPack* coins = AddCoinPack();
  coins->GetNode()->SetActive(true);
  ShopRewardedTicketPack* tickets = AddTicketPack(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    SetCount(ItemType::Coin, 0);
    SetCount(ItemType::Ticket, 0);
    analytics.Clear();
    PressAndFinish(coins, c.outcome);
    EXPECT_EQ(analytics.Names(), (c.paid ? Strings{"c_add_rewarded_total", "c_add_shop_rewarded"} : Strings{}));
    EXPECT_EQ(Count(ItemType::Coin), c.paid ? 25 : 0);
    // Both packs log the same total event and the whole list is compared, so the coin pack's
    // entries must go first.
    analytics.Clear();
    PressAndFinish(tickets, c.outcome);
    EXPECT_EQ(analytics.Names(),
              (c.paid ? Strings{"c_add_rewarded_total", "c_add_shop_ticket_rewarded"} : Strings{}));
    EXPECT_EQ(Count(ItemType::Ticket), c.paid ? 2 : 0);
  }
}

// A scene without item flights loses no reward: the whole amount is added at once.
TEST_F(ShopRewardedPacksTest, WithoutTheFlightManagerTheRewardIsAddedAtOnce) {
  // The manager is gone after this and the next frame, so flights_ must not be used in the rest of
  // the test.
  Engine::Destroy(flights_->GetNode());
  host_.Frame();
  ASSERT_EQ(Fenra::ItemParticleAnimationManager::Instance(), nullptr);
  SetCount(ItemType::Coin, 0);
  SetCount(ItemType::Ticket, 0);
  ShopRewardedCoinPack* coins = AddCoinPack();
  coins->GetNode()->SetActive(true);
  PressAndFinish(coins, RewardedOutcome::Rewarded);
  PressAndFinish(AddTicketPack(2), RewardedOutcome::Rewarded);
  EXPECT_EQ(Count(ItemType::Coin), 25);
  EXPECT_EQ(Count(ItemType::Ticket), 2);
  EXPECT_TRUE(log.Contains("there is no flight manager", Engine::LogLevel::Warning));
}

}  // namespace
