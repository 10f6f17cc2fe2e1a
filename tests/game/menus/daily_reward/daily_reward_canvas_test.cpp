/*
 * Checks the daily reward popup from the moment the gift is due to the coins in the wallet:
 * dealing and turning three cards, the free and the rewarded claim, closing and reopening. The
 * usual path is Show, a card press, a wait for the claim buttons and then a claim; OpenAndTurn
 * covers all but the last step. Clock and random source are fixed, so due times and card orders
 * are exact. Tests that loop reuse one popup, so each round wipes the prefs and lets the popup
 * close before the next.
 */
#include "game/menus/daily_reward/daily_reward_canvas.h"

#include "engine/date_time.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/menus/daily_reward/daily_reward_canvas_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"
#include "tests/game/menus/shop/shop_fixture.h"
#include "tests/support/scoped_clock.h"
#include "tests/support/scoped_random.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Fenra::PrefsHelper;
using Fenra::UI::DailyReward::DailyRewardCanvas;
using Fenra::Extensions::Database::ExtensionMethods::Count;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using RewardedOutcome = RewardedAdResult;
using Strings = std::vector<std::string>;

const Engine::DateTime kNow = *Engine::DateTime::Make(2026, 3, 2, 9, 0, 0);
const std::string kKey(Fenra::PrefKeys::DailyReward);

// The fallback in the year 2000 comes back when no claim is stored, and it equals none of the
// times these tests expect.
Engine::DateTime SavedClaim() { return PrefsHelper::GetTime(kKey, *Engine::DateTime::Make(2000, 1, 1)); }

class DailyRewardCanvasTest : public ShopTests::ShopFixture {
 protected:
  DailyRewardCanvasTest() {
    popup_ = Fenra::UI::DailyReward::BuildDailyRewardCanvas(&host_->SceneRoot());
    host_.Frame();
  }

  // Needs both states, because they can differ for a while: the popup's flag drops as soon as it
  // is closed, while tests let time pass before they expect its element to be gone.
  bool Shown() const { return popup_->isActive && popup_->uiElement.Get()->IsActive(); }
  // ActiveInHierarchy also counts a hidden parent, so this is true only if both buttons can be
  // seen.
  bool ClaimButtonsShown() const {
    return popup_->claimButton.Get()->GetNode()->ActiveInHierarchy() &&
           popup_->rewardedClaimButton.Get()->GetNode()->ActiveInHierarchy();
  }
  std::vector<std::string> CardTexts() const {
    std::vector<std::string> texts;
    for (const auto& text : popup_->rewardTexts) texts.push_back(text.Get()->GetText());
    return texts;
  }
  // Counts the back-key actions bound to this popup's Hide. An open popup must have exactly one: a
  // second would be left behind on closing, and none would leave the back key without effect.
  int BackEntries() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return static_cast<int>(
        std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup_, &DailyRewardCanvas::Hide)));
  }

  // Opens the popup (the gift due), turns the card and waits for the claim buttons.
  void OpenAndTurn(int card) {
    // The gift has to be due, or Show does nothing and the assertion below ends this helper. It
    // does not end the calling test.
    popup_->Show();
    ASSERT_TRUE(Shown());
    host_.Advance(0.5);
    if (card == 0) popup_->OnClickReward1();
    if (card == 1) popup_->OnClickReward2();
    if (card == 2) popup_->OnClickReward3();
    ASSERT_TRUE(RunUntil([this] { return ClaimButtonsShown(); })) << "the claim buttons did not come";
  }

  // Members are initialised before the constructor's body runs, so the popup is already built
  // under this clock and random source.
  TestSupport::ScopedClock clock_{kNow};
  TestSupport::ScopedRandom random_{11};
  DailyRewardCanvas* popup_ = nullptr;
};

// The limit is inclusive: 22 h 59 min is too early and exactly 23 h is enough. A claim in the
// future is never due.
TEST_F(DailyRewardCanvasTest, TheGiftIsDueTwentyThreeHoursAfterTheLastClaim) {
  struct Case {
    const char* name;
    std::optional<Engine::TimeSpan> sinceClaim;  // none: never claimed
    bool shows;
  };
  const Case cases[] = {
      {"never claimed", std::nullopt, true},
      {"22 h ago", Engine::TimeSpan::FromHours(22), false},
      {"22 h 59 min ago", Engine::TimeSpan::FromMinutes(22 * 60 + 59), false},
      {"exactly 23 h ago", Engine::TimeSpan::FromHours(23), true},
      {"23 h 1 s ago", Engine::TimeSpan::FromHours(23) + Engine::TimeSpan::FromSeconds(1), true},
      {"3 h in the future", -Engine::TimeSpan::FromHours(3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs.DeleteAll();
    // For the case that never claimed, the key stays absent, which differs from any stored time.
    if (c.sinceClaim) PrefsHelper::SetTime(kKey, kNow - *c.sinceClaim);
    popup_->Show();
    EXPECT_EQ(Shown(), c.shows);
    EXPECT_EQ(BackEntries(), c.shows ? 1 : 0);
    if (!c.sinceClaim) {
      // A day ago is more than 23 hours, so writing that time makes the gift due at the first
      // Show.
      EXPECT_EQ(SavedClaim(), kNow.AddDays(-1)) << "the first Show writes a day ago";
    }
    // Closes what a due case opened, and the following half second lets it finish before the next
    // Show.
    popup_->Hide();
    host_.Advance(0.5);
  }
}

// A clock turned back after a claim neither locks the gift away until the clock catches up nor
// brings it back sooner: the claim counts as made when it was first seen in the future.
TEST_F(DailyRewardCanvasTest, AClaimInTheFutureCountsAsAClaimNow) {
  PrefsHelper::SetTime(kKey, kNow.AddDays(30));
  popup_->Show();
  EXPECT_FALSE(Shown());
  // Show itself rewrites the stored time from 30 days ahead to the present. The 23 hours then run
  // from kNow, which is why 22 hours later is too early and 23 is enough.
  EXPECT_EQ(SavedClaim(), kNow);
  clock_.Clock().Set(kNow.AddHours(22));
  popup_->Show();
  EXPECT_FALSE(Shown());
  clock_.Clock().Set(kNow.AddHours(23));
  popup_->Show();
  EXPECT_TRUE(Shown());
}

// A stable sort by ascending key. With keys 3, 1, 3 for 10, 15, 25, the 15 comes first, and 10
// stays ahead of 25 because their keys are equal.
TEST_F(DailyRewardCanvasTest, CardsAreOrderedByTheirKeysAndEqualKeysKeepTheRemoteOrder) {
  struct Case {
    std::vector<int> keys;
    std::vector<int> cards;
  };
  const Case cases[] = {
      {{3, 1, 3}, {15, 10, 25}},
      {{0, 0, 0}, {10, 15, 25}},
      {{4, 2, 0}, {25, 15, 10}},
      {{1, 4, 0}, {25, 10, 15}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRewardCanvas::OrderByKeys({10, 15, 25}, c.keys), c.cards);
  }
}

TEST_F(DailyRewardCanvasTest, TheCardsComeFaceDownInTheOrderOfTheGamesRandomSource) {
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    prefs.DeleteAll();
    Engine::RandomSource::Current().Seed(seed);
    // A second source with the same seed repeats the popup's draws: one key per card, in the
    // remote order. An extra draw in Show before or between them would shift the sequence and fail
    // this test.
    Engine::RandomSource same(seed);
    std::vector<int> keys;
    for (int i = 0; i < 3; ++i) keys.push_back(same.Range(0, 5));
    const std::vector<int> expected = DailyRewardCanvas::OrderByKeys({10, 15, 25}, keys);

    popup_->Show();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup_->rewards, expected);
    std::vector<std::string> texts;
    for (int amount : expected) texts.push_back(std::to_string(amount));
    EXPECT_EQ(CardTexts(), texts);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(popup_->rewardsHidden[i].Get()->ActiveInHierarchy()) << "card " << i << " is not face down";
      // The amounts are already written to the labels, so a face-down card relies on its label
      // being inactive.
      EXPECT_FALSE(popup_->rewardTexts[i].Get()->GetNode()->ActiveSelf());
      EXPECT_FALSE(popup_->rewardParticles[i].Get()->ActiveSelf());
    }
    EXPECT_FALSE(ClaimButtonsShown());
    orders.insert(popup_->rewards);
    popup_->Hide();
    host_.Advance(0.5);
  }
  // Guards against a deal that ignores the keys: 12 seeds must bring at least two of the six
  // possible orders.
  EXPECT_GE(orders.size(), 2u) << "the cards always came in one order";
}

TEST_F(DailyRewardCanvasTest, ShowingTheOpenPopupAgainKeepsItsCardsAndItsOneBackEntry) {
  popup_->Show();
  host_.Advance(0.5);
  popup_->OnClickReward2();
  // Only a tenth of a second into the turn, so it is still running when Show is called again.
  host_.Advance(0.1);
  const std::vector<int> dealt = popup_->rewards;
  const int sounds = PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic);
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    // Each call gets another seed, so a new deal would be likely to change the order and be
    // noticed.
    Engine::RandomSource::Current().Seed(seed);
    popup_->Show();
  }
  host_.Frame();
  EXPECT_EQ(popup_->rewards, dealt);
  EXPECT_EQ(popup_->selectedReward, 1) << "the turned card was forgotten";
  EXPECT_EQ(BackEntries(), 1);
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_Appear_Generic), sounds);
  // The repeated calls must not cancel the turn in progress, or the claim buttons would never
  // come.
  EXPECT_TRUE(RunUntil([this] { return ClaimButtonsShown(); })) << "the turn did not go on";
}

TEST_F(DailyRewardCanvasTest, TurningACardRevealsEveryAmountAndNamesTheClaim) {
  OpenAndTurn(2);
  // Index 2 is the third card as dealt, not the third remote amount, so the expected number is
  // read from `rewards`.
  const std::string amount = std::to_string(popup_->rewards[2]);
  EXPECT_EQ(popup_->claimButton.Get()->States().front().text.Get()->GetText(), "Claim " + amount);
  EXPECT_TRUE(popup_->rewardParticles[2].Get()->ActiveSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(popup_->rewardsHidden[i].Get()->ActiveSelf());
    EXPECT_TRUE(popup_->rewardTexts[i].Get()->GetNode()->ActiveSelf());
    EXPECT_EQ(popup_->rewardParticles[i].Get()->ActiveSelf(), i == 2);
    // All three buttons are locked, not only the pressed one, as one gift allows one card.
    EXPECT_FALSE(popup_->rewardButtons[i].Get()->canClick);
  }
  // A second card press changes nothing.
  popup_->OnClickReward1();
  host_.Advance(2);
  EXPECT_EQ(popup_->selectedReward, 2);
  EXPECT_EQ(popup_->claimButton.Get()->States().front().text.Get()->GetText(), "Claim " + amount);
}

// Follows a free claim through its two stages: wallet, claim time and event are settled inside
// OnClickClaim, while the counter, the raised canvas and the closing belong to the coin flight
// that follows.
TEST_F(DailyRewardCanvasTest, AClaimAddsTheTurnedCardsCoinsLogsItsEventAndCloses) {
  struct Case {
    int card;
    int amounts[3];
  };
  // 12 is no multiple of five: the card's whole amount is still what the player gets.
  const Case cases[] = {{0, {10, 15, 25}}, {1, {10, 15, 25}}, {2, {10, 15, 25}}, {1, {12, 12, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    prefs.DeleteAll();
    // The wallet is unloaded as well, so that the count of the previous round does not outlive the
    // wiped prefs.
    Fenra::Database::Wallet::Wallet::Unload();
    // The amounts are set before OpenAndTurn, because Show deals the cards from them.
    remote_->DailyReward1 = c.amounts[0];
    remote_->DailyReward2 = c.amounts[1];
    remote_->DailyReward3 = c.amounts[2];
    SetCount(ItemType::Coin, 100);
    analytics.Clear();
    // Comes after SetCount, so that the change to 100 is not in the list compared at the end.
    ForgetChanges();
    OpenAndTurn(c.card);
    const int amount = popup_->rewards[c.card];
    popup_->OnClickClaim();
    EXPECT_EQ(Count(ItemType::Coin), 100 + amount) << "the coins were not credited when the flight started";
    EXPECT_EQ(SavedClaim(), kNow);
    EXPECT_EQ(analytics.Names(), Strings{"c_claim_dailygift"});
    EXPECT_TRUE(popup_->coinModuleCanvas.Get()->OverrideSorting());
    // The wallet already holds the new total here. The counter lags on purpose, so that it can
    // climb while the icons land.
    EXPECT_EQ(popup_->coinModule.Get()->DisplayedCount(), 100) << "the counter did not start from the old count";
    EXPECT_FALSE(popup_->claimButton.Get()->canClick);
    EXPECT_FALSE(popup_->rewardedClaimButton.Get()->canClick);
    // Further presses during the flight must do nothing. The single coin change and the zero ad
    // shows below prove it.
    popup_->OnClickClaim();
    popup_->OnClickRewardedClaim();

    ASSERT_TRUE(RunUntil([this] { return !popup_->isActive; }));
    host_.Advance(0.5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CountsOf(ItemType::Coin), (std::vector<int>{100 + amount})) << "credited more than once";
    EXPECT_EQ(popup_->coinModule.Get()->DisplayedCount(), 100 + amount);
    EXPECT_FALSE(popup_->coinModuleCanvas.Get()->OverrideSorting());
    EXPECT_EQ(BackEntries(), 0);
    EXPECT_EQ(ads_->RewardedShows(), 0);
  }
}

// The counter climbs five coins per landed icon while the wallet already holds the whole claim.
TEST_F(DailyRewardCanvasTest, TheCounterCountsUpAsTheIconsLand) {
  SetCount(ItemType::Coin, 40);
  OpenAndTurn(0);
  const int amount = popup_->rewards[0];
  std::vector<int> shown;
  popup_->OnClickClaim();
  ASSERT_TRUE(RunUntil([&] {
    const int now = popup_->coinModule.Get()->DisplayedCount();
    // Looks at the counter each frame and keeps a value only when it differs from the last one,
    // which leaves the list of steps.
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    return !popup_->isActive;
  }));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 40);
  EXPECT_EQ(shown.back(), 40 + amount);
  // For an amount of 15 the values are 40, 45, 50, 55: the start plus 15 / 5 = 3 steps. The
  // amounts dealt here are all multiples of five, so no remainder adds a step.
  EXPECT_EQ(static_cast<int>(shown.size()), 1 + amount / 5) << "one step per icon";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

// A quit while the coins fly loses nothing: the coins and the claim time are on the disk, from
// one flush, as soon as the flight starts.
TEST_F(DailyRewardCanvasTest, TheClaimIsOnTheDiskInOneFlushBeforeTheCoinsFly) {
  TestSupport::TempDirectory dir("daily_reward");
  const auto file = dir.Path() / "prefs.sqlite";
  std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::Open(file);
  // The popup and the wallet use whichever store is current, so this one on disk takes the place
  // of the fixture's until the end of the test.
  Engine::PrefsStore* previous = Engine::PrefsStore::SetCurrent(store.get());
  // Makes the wallet read from the new store instead of keeping what it loaded from the old one.
  Fenra::Database::Wallet::Wallet::Unload();
  SetCount(ItemType::Coin, 100);
  OpenAndTurn(1);
  const int amount = popup_->rewards[1];
  const std::uint64_t commits = store->CommitCount();
  popup_->OnClickClaim();
  // One commit for coins and claim time together. With two, a quit in between could keep the coins
  // and leave the gift still due, or the reverse.
  EXPECT_EQ(store->CommitCount(), commits + 1);
  EXPECT_TRUE(popup_->isActive) << "the coins should still be flying";
  {
    // A second store opened on the same file sees only what was committed, not values the first
    // one still holds in memory.
    std::unique_ptr<Engine::PrefsStore> disk = Engine::PrefsStore::Open(file);
    EXPECT_EQ(disk->GetString(kKey), store->GetString(kKey));
    EXPECT_EQ(disk->GetString("Wallet"), store->GetString("Wallet"));
  }
  EXPECT_EQ(Count(ItemType::Coin), 100 + amount);
  ASSERT_TRUE(RunUntil([this] { return !popup_->isActive; }));
  Fenra::Database::Wallet::Wallet::Unload();
  // The previous store is made current again before `store` is destroyed at the end of the scope,
  // so no pointer to a dead store remains.
  Engine::PrefsStore::SetCurrent(previous);
}

TEST_F(DailyRewardCanvasTest, ARewardedClaimAddsAllThreeCardsAndLogsBothEvents) {
  SetCount(ItemType::Coin, 0);
  OpenAndTurn(0);
  popup_->OnClickRewardedClaim();
  EXPECT_FALSE(popup_->claimButton.Get()->canClick);
  EXPECT_FALSE(popup_->rewardedClaimButton.Get()->canClick);
  // Pressed while the ad is running. The coins must stay at 0 until the ad has ended.
  popup_->OnClickClaim();
  EXPECT_EQ(Count(ItemType::Coin), 0) << "a claim ran during the ad";
  FinishAd();
  // The sum of all three cards, 10 + 15 + 25, whichever card was turned.
  EXPECT_EQ(Count(ItemType::Coin), 50);
  EXPECT_EQ(SavedClaim(), kNow);
  EXPECT_EQ(analytics.Names(), (Strings{"c_add_rewarded_total", "c_add_rewarded_dailygift"}));
  ASSERT_TRUE(RunUntil([this] { return !popup_->isActive; }));
  EXPECT_EQ(popup_->coinModule.Get()->DisplayedCount(), 50);
  // The 0 comes from the SetCount at the start, which is not forgotten here, and the single 50
  // shows that the three cards are credited in one change.
  EXPECT_EQ(CountsOf(ItemType::Coin), (std::vector<int>{0, 50}));
  EXPECT_EQ(BackEntries(), 0);
}

// The player who watched the ad gets the coins even when the popup was closed during it.
TEST_F(DailyRewardCanvasTest, AnAdWatchedToTheEndPaysAlsoAfterThePopupWasClosed) {
  SetCount(ItemType::Coin, 5);
  OpenAndTurn(2);
  popup_->OnClickRewardedClaim();
  // Closes the popup between the start and the end of the ad, so the result arrives at a popup
  // that is no longer active.
  popup_->OnClickClose();
  EXPECT_FALSE(popup_->isActive);
  FinishAd();
  // The 5 coins from the start plus all three cards, 50.
  EXPECT_EQ(Count(ItemType::Coin), 55);
  EXPECT_EQ(SavedClaim(), kNow);
  host_.Advance(2);
  EXPECT_FALSE(popup_->uiElement.Get()->IsActive());
  // The payment has also saved the claim time, so the gift is not due although the popup was
  // closed without a claim on screen.
  popup_->Show();
  EXPECT_FALSE(Shown()) << "the gift came back after a paid claim";
}

TEST_F(DailyRewardCanvasTest, ARefusedAdCreditsNothingAndLetsThePlayerChooseAgain) {
  for (RewardedOutcome outcome : {RewardedOutcome::Cancelled, RewardedOutcome::NotLoaded}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    prefs.DeleteAll();
    Fenra::Database::Wallet::Wallet::Unload();
    SetCount(ItemType::Coin, 30);
    analytics.Clear();
    OpenAndTurn(1);
    // Show has already written a time a day ago, so the comparison below is with that value and
    // not with an absent one.
    const Engine::DateTime before = SavedClaim();
    // The outcome has to be set before the press that starts the ad.
    ScriptAd(outcome);
    popup_->OnClickRewardedClaim();
    FinishAd();
    host_.Advance(1);
    EXPECT_EQ(Count(ItemType::Coin), 30);
    EXPECT_EQ(SavedClaim(), before);
    EXPECT_TRUE(analytics.Names().empty());
    EXPECT_TRUE(Shown());
    // Both buttons were locked for the ad, and a refusal must unlock them, or the player would be
    // stuck with an unclaimed gift.
    EXPECT_TRUE(popup_->claimButton.Get()->canClick);
    EXPECT_TRUE(popup_->rewardedClaimButton.Get()->canClick);
    popup_->OnClickClaim();
    EXPECT_EQ(Count(ItemType::Coin), 30 + popup_->rewards[1]) << "the free claim no longer works";
    // The popup has to be closed before the next round, as Show on an open popup keeps the old
    // cards.
    ASSERT_TRUE(RunUntil([this] { return !popup_->isActive; }));
  }
}

TEST_F(DailyRewardCanvasTest, TheBackKeyClosesThePopupAndKeepsTheGift) {
  popup_->Show();
  host_.Advance(0.5);
  popup_->OnClickReward1();
  // Leaves the turn unfinished, so that the back key closes the popup with a reveal still pending.
  host_.Advance(0.1);
  buttons_->OnClickBackButton();
  EXPECT_FALSE(popup_->isActive);
  EXPECT_EQ(BackEntries(), 0);
  host_.Advance(3);
  EXPECT_FALSE(popup_->uiElement.Get()->IsActive());
  // This is the time the first Show wrote for a player without a claim, so the gift is still due.
  EXPECT_EQ(SavedClaim(), kNow.AddDays(-1)) << "closing saved a claim";

  // The next arrival offers new face-down cards; the turn of the closed show reveals none of them.
  popup_->Show();
  EXPECT_TRUE(Shown());
  // -1 stands for no card turned; the choice made in the closed show is forgotten.
  EXPECT_EQ(popup_->selectedReward, -1);
  // Long enough for the interrupted turn to have ended, had it gone on. It would then have
  // revealed the new cards and brought up the claim buttons.
  host_.Advance(3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(popup_->rewardsHidden[i].Get()->ActiveSelf());
  EXPECT_FALSE(ClaimButtonsShown());
  EXPECT_TRUE(popup_->rewardButtons[0].Get()->canClick);
}

}  // namespace
