/*
 * Plays the hint popup through its ad option, its two coin purchases and its opening and closing,
 * and reads the outcome from item counts, logged events and back-key entries. A test sets the
 * wallet and opens the popup with ShowWith, presses through Tap and, for an ad, calls CloseAd,
 * because the reward is answered when the simulated ad finishes. The popup's playingAnimation acts
 * as the lock between these paths: it is set while a choice is served and cleared by a failed ad
 * or a fresh show.
 */
#include "game/menus/shop/hint_buy_canvas.h"

#include "engine/node.h"
#include "engine/resource_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/resource_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/shop/hint_buy_canvas_prefab.h"
#include "game/menus/shop/shop_popup.h"
#include "game/menus/shop/shop_popup_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/game/ui/popup_fixture.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_device.h"
#include "tests/support/simulated_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Fenra::Extensions::Database::ExtensionMethods;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Fenra::HintBuyCanvas;
using RewardedOutcome = RewardedAdResult;

// The next Main level the events carry.
constexpr int kNextLevel = 12;

// The platform doubles outlive the scene.
struct Services {
  TestSupport::FakeDevice device;
  TestSupport::FakeAnalytics analytics;
  Engine::ResourceStore assets{Engine::ResourceStore::DefaultRoot()};
};

// The hint popup and the shop popup over a remote configuration with its built-in values, a data
// store whose next Main level is 12, and the ad policy started over the simulated network (each
// rewarded ad up for a second, its outcome scripted before it shows).
class HintBuyCanvasTest : public Services, public UITestSupport::PopupCanvasTest {
 protected:
  HintBuyCanvasTest() : previousAssets_(Engine::ResourceStore::SetCurrent(&assets)) {
    remote_ = host_->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    auto* main = store->AddChild("Main")->AddComponent<GameTests::FixedNextLevel>(kNextLevel);
    main->gameMode = Enums::GameMode::GameMode::Main;
    host_->CreateNode("ResourceManager")->AddComponent<Fenra::ResourceManager>();
    // The ad network's revenue events are the ad layer's; these tests check the game's own.
    analytics.Ignore("ad_impression");
    ads_.emplace(host_);

    shop_ = Fenra::BuildShopPopup(&host_->SceneRoot());
    popup_ = Fenra::BuildHintBuyCanvas(&host_->SceneRoot());
    popup_->onHide = [this] { ++hides_; };
  }
  ~HintBuyCanvasTest() override { Engine::ResourceStore::SetCurrent(previousAssets_); }

  // Counts are set before Show so that the popup opens on them. The hint starts at zero, which
  // makes a later Count the number gained, and the events are cleared last so that tests see just
  // their own. A failed ASSERT leaves this helper, not the calling test.
  void ShowWith(ItemType type, int coins) {
    SetCount(ItemType::Coin, coins);
    SetCount(type, 0);
    popup_->Show(type);
    host_.Frame();
    ASSERT_TRUE(popup_->IsShowing());
    analytics.Clear();
  }
  // A pointer tap on the middle of the popup's button, as a player's press.
  void Tap(const char* button) {
    // Whatever lies on top at that point takes the press, so a tap can also show that the popup is
    // covered; direct calls to the OnClick methods skip this.
    host_->Events().Tap(CenterOf(popup_->GetNode(), (std::string("Popup/Panel/") + button).c_str()));
    host_.Frames(2);
  }
  // How the next rewarded ad ends (watched to the end unless a test says otherwise).
  void ScriptAd(RewardedOutcome outcome) { ads_->ScriptRewarded({outcome}); }
  // Lets the ad that was asked for close and its answer reach the game.
  void CloseAd() { ASSERT_TRUE(ads_->Finish()) << "no ad was asked for"; }

  std::string PlusText() const { return popup_->rewardedPlusText.Get()->GetText(); }
  bool PlusCoinShown() const { return popup_->rewardedPlusCoinIcon.Get()->ActiveSelf(); }
  std::string Caption(const Engine::WeakRef<Fenra::UI::Base::Button>& button) const {
    return button.Get()->States().front().text.Get()->GetText();
  }
  int BackEntries() const {
    const auto& actions = buttons_->onBackButtonPressActions;
    return static_cast<int>(
        std::count(actions.begin(), actions.end(), Fenra::Events::BackAction::Of(popup_, &HintBuyCanvas::Hide)));
  }
  bool ShopOpen() const { return shop_->IsShowing(); }

  // The hint's rewarded events as (name, level parameter or empty).
  std::vector<std::pair<std::string, std::string>> Events() const {
    std::vector<std::pair<std::string, std::string>> events;
    for (const auto& event : analytics.Events()) {
      std::string level;
      // An event without a level parameter keeps the empty string, so a pair also states that no
      // level was sent.
      for (const auto& [key, value] : event.parameters) {
        if (key == "level") level = value;
      }
      events.emplace_back(event.name, level);
    }
    return events;
  }

  Engine::ResourceStore* previousAssets_;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  Fenra::ShopPopup* shop_ = nullptr;
  HintBuyCanvas* popup_ = nullptr;
  int hides_ = 0;
  // Made after the scene's host and gone before it.
  std::optional<TestSupport::SimulatedAds> ads_;
};

// ---- The ad option ----------------------------------------------------------------------------

struct RewardedCase {
  ItemType type;
  int coins;
  const char* plusText;  // beside the ad option
  int coinsAfterAd;
  const char* event;     // the hint's own rewarded event
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; otherwise a failing case prints as raw bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << ToString(c.type) << " with " << c.coins << " coins"; }

class HintBuyRewardedTest : public HintBuyCanvasTest, public ::testing::WithParamInterface<RewardedCase> {};

// With the built-in prices (20, 50, 40, 40) and a shop-return amount of 25: the ad takes the coins
// only while coins + 25 stay below the single price.
INSTANTIATE_TEST_SUITE_P(
    BuiltInPrices, HintBuyRewardedTest,
    ::testing::Values(RewardedCase{ItemType::Hint_Remove, 0, "", 0, "c_add_rewarded_delete_p"},
                      RewardedCase{ItemType::Hint_Remove, 10, "", 10, "c_add_rewarded_delete_p"},
                      RewardedCase{ItemType::Hint_Double_Point, 10, "+10", 0, "c_add_rewarded_doublepoints_p"},
                      RewardedCase{ItemType::Hint_Double_Point, 25, "", 25, "c_add_rewarded_doublepoints_p"},
                      RewardedCase{ItemType::Hint_Fifty_Fifty, 14, "+14", 0, "c_add_rewarded_fiftyfifty_p"},
                      RewardedCase{ItemType::Hint_Extra_Move, 15, "", 15, "c_add_rewarded_extramove_p"}));

// Double Points costs 50: with 10 coins, 10 + 25 = 35 falls short, so they are shown as +10 and
// taken; with 25 the sum is 50 and they stay. The cases with 14 and 15 coins sit on both sides of
// a price of 40: 39 is short, 40 is not. With no coins nothing is shown.
TEST_P(HintBuyRewardedTest, TheAdGivesOneHintTakesTheCoinsItShowsLogsTheHintsEventsAndCloses) {
  const RewardedCase& c = GetParam();
  ShowWith(c.type, c.coins);
  EXPECT_EQ(PlusText(), c.plusText);
  // Wrapping one side in std::string compares the characters; two plain pointers would compare
  // addresses.
  EXPECT_EQ(PlusCoinShown(), std::string(c.plusText) != "");

  Tap("RewardedBuyButton");
  ASSERT_EQ(ads_->RewardedShows(), 1) << "the ad option asks for a rewarded ad";
  ASSERT_TRUE(ads_->Showing());
  EXPECT_TRUE(popup_->IsShowing()) << "nothing happens before the ad closes";
  CloseAd();

  EXPECT_EQ(Count(c.type), 1);
  EXPECT_EQ(Count(ItemType::Coin), c.coinsAfterAd);
  // Level 12 is written with four digits, and only the hint's own event carries it. Comparing
  // whole vectors also fixes the order and rules out further events.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {c.event, "0012"}, {"c_add_rewarded_total", ""}, {"c_add_rewarded_hint", ""}};
  EXPECT_EQ(Events(), expected);
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_EQ(hides_, 1);
  EXPECT_EQ(BackEntries(), 0);
  EXPECT_TRUE(popup_->playingAnimation) << "a late press on the closing popup does nothing";
}

TEST_F(HintBuyCanvasTest, AnAdWithoutARewardChangesNothingLogsNothingAndLeavesTheOptionFree) {
  const RewardedOutcome outcomes[] = {RewardedOutcome::Cancelled, RewardedOutcome::NotLoaded};
  ShowWith(ItemType::Hint_Double_Point, 10);
  // Both failures run on the same open popup. If the first left the lock set, the second press
  // would ask for no ad and the final count of shows would be 1.
  for (const RewardedOutcome outcome : outcomes) {
    SCOPED_TRACE(static_cast<int>(outcome));
    ScriptAd(outcome);
    Tap("RewardedBuyButton");
    CloseAd();
    EXPECT_EQ(Count(ItemType::Hint_Double_Point), 0);
    EXPECT_EQ(Count(ItemType::Coin), 10);
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_TRUE(popup_->IsShowing());
    EXPECT_FALSE(popup_->playingAnimation);
    EXPECT_EQ(PlusText(), "+10");
  }
  EXPECT_EQ(ads_->RewardedShows(), 2) << "every press after a failed ad asks again";
  EXPECT_EQ(hides_, 0);
}

TEST_F(HintBuyCanvasTest, WhileAnAdIsServedFurtherPressesDoNothing) {
  // 500 coins cover both the single price of 20 and the 180 for ten, so an unchanged wallet proves
  // that the presses were refused, not that coins were short.
  ShowWith(ItemType::Hint_Remove, 500);
  Tap("RewardedBuyButton");
  // With another ad ready, the second press cannot fail merely because none is loaded.
  ads_->LoadNextRewarded();
  Tap("RewardedBuyButton");
  Tap("Buy1Button");
  Tap("Buy10Button");
  ASSERT_TRUE(ads_->Showing()) << "the presses came while the ad was up";
  EXPECT_EQ(ads_->RewardedShows(), 1);
  EXPECT_EQ(Count(ItemType::Coin), 500) << "no coin purchase while the ad runs";
  EXPECT_FALSE(ShopOpen());
  CloseAd();
  EXPECT_EQ(Count(ItemType::Hint_Remove), 1);
  EXPECT_EQ(analytics.Count("c_add_rewarded_total"), 1);
}

// The coins the ad takes are decided when the reward comes, with the wallet and remote values of
// that moment, whatever the popup showed when it opened.
TEST_F(HintBuyCanvasTest, TheCoinRuleIsTestedAgainWhenTheRewardComes) {
  struct Case {
    const char* what;
    ItemType type;
    int coins;
    std::function<void(Fenra::RemoteConfigManager&)> duringAd;
    int coinsAfter;
  };
  // For Double Points at 50, 30 + 25 = 55 and 10 + 40 = 50 are both enough, so the coins stay.
  // Hint_Remove at 20 would keep 10 coins because 35 is enough; a price of 50 makes 35 short, and
  // an amount of 5 gives 15, also short.
  const Case cases[] = {
      {"coins earned during the ad are kept", ItemType::Hint_Double_Point, 10,
       [](Fenra::RemoteConfigManager&) { SetCount(ItemType::Coin, 30); }, 30},
      {"a raised price takes the coins", ItemType::Hint_Remove, 10,
       [](Fenra::RemoteConfigManager& remote) { remote.Delete_Booster_Price = "50,250,450"; }, 0},
      {"a smaller shop-return amount takes the coins", ItemType::Hint_Remove, 10,
       [](Fenra::RemoteConfigManager& remote) { remote.ShopReturnRewardedCoin = 5; }, 0},
      {"a larger shop-return amount leaves the coins", ItemType::Hint_Double_Point, 10,
       [](Fenra::RemoteConfigManager& remote) { remote.ShopReturnRewardedCoin = 40; }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Remote values changed by the previous case have to be reset before the next show. The first
    // of the three prices is the single one, the last the price for ten.
    remote_->Delete_Booster_Price = "20,100,180";
    remote_->ShopReturnRewardedCoin = 25;
    ShowWith(c.type, c.coins);
    Tap("RewardedBuyButton");
    ASSERT_TRUE(ads_->Showing());
    // The change falls between the press and the reward; a rule tested at the press would decide
    // the other way in all four cases.
    c.duringAd(*remote_);
    CloseAd();
    EXPECT_EQ(Count(ItemType::Coin), c.coinsAfter);
    EXPECT_EQ(Count(c.type), 1);
  }
}

TEST(HintBuyCanvasRuleTest, TheAdTakesCoinsOnlyWhenSomeAreOwnedAndStillShortWithTheShopReturnAmount) {
  struct Case {
    int coins, shopReturn, price;
    bool takes;
  };
  // 24 + 25 = 49 is just short of 50, and 25 + 25 is not. Zero or negative coins leave nothing to
  // take. In the last row the sum exceeds a 32-bit int; wrapped to a negative number it would look
  // short, yet the answer must be no.
  const Case cases[] = {
      {0, 25, 50, false},  {1, 25, 50, true},  {24, 25, 50, true}, {25, 25, 50, false}, {-5, 25, 50, false},
      {10, 25, 0, false},  {10, 2147483647, 50, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HintBuyCanvas::AdTakesCoins(c.coins, c.shopReturn, c.price), c.takes)
        << c.coins << " coins, " << c.shopReturn << " back, price " << c.price;
  }
}

// ---- The coin purchases -------------------------------------------------------------------------

struct PurchaseCase {
  ItemType type;
  bool ten;
  const char* price;  // the caption of the pressed button
  int coins;
  // Zero marks a short purchase; the test derives from it whether the popup closes and whether the
  // shop opens.
  int hintsAfter;
  int coinsAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) {
  *os << ToString(c.type) << (c.ten ? " x10" : " x1") << " with " << c.coins << " coins";
}

class HintBuyPurchaseTest : public HintBuyCanvasTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Ten hints cost nine single prices: 9 x 20 = 180, 9 x 50 = 450, 9 x 40 = 360. The rows cover the
// exact price, a surplus that must remain (75 - 50 = 25) and one coin too few (19 and 359).
INSTANTIATE_TEST_SUITE_P(
    BuiltInPrices, HintBuyPurchaseTest,
    ::testing::Values(PurchaseCase{ItemType::Hint_Remove, false, "20", 20, 1, 0},
                      PurchaseCase{ItemType::Hint_Remove, true, "180", 180, 10, 0},
                      PurchaseCase{ItemType::Hint_Double_Point, false, "50", 75, 1, 25},
                      PurchaseCase{ItemType::Hint_Double_Point, true, "450", 500, 10, 50},
                      PurchaseCase{ItemType::Hint_Extra_Move, false, "40", 40, 1, 0},
                      PurchaseCase{ItemType::Hint_Fifty_Fifty, true, "360", 360, 10, 0},
                      // Short: the shop opens on Special over the popup.
                      PurchaseCase{ItemType::Hint_Remove, true, "180", 20, 0, 20},
                      PurchaseCase{ItemType::Hint_Remove, false, "20", 19, 0, 19},
                      PurchaseCase{ItemType::Hint_Fifty_Fifty, true, "360", 359, 0, 359}));

TEST_P(HintBuyPurchaseTest, EnoughCoinsBuyAndCloseWhileShortCoinsOpenTheShopOnSpecialOverTheOpenPopup) {
  const PurchaseCase& c = GetParam();
  // The shop is opened on Gold and closed first, so finding Special later shows that the purchase
  // chose the tab and that it was not simply left there.
  shop_->StartTask(shop_->Show(Fenra::ShopTab::Gold));
  shop_->Hide();
  host_.Frame();
  ShowWith(c.type, c.coins);
  EXPECT_EQ(Caption(c.ten ? popup_->buy10 : popup_->buy1), c.price);

  Tap(c.ten ? "Buy10Button" : "Buy1Button");
  EXPECT_EQ(Count(c.type), c.hintsAfter);
  EXPECT_EQ(Count(ItemType::Coin), c.coinsAfter);
  EXPECT_TRUE(analytics.Events().empty()) << "coin purchases log nothing";
  const bool bought = c.hintsAfter > 0;
  EXPECT_EQ(popup_->IsShowing(), !bought);
  EXPECT_EQ(hides_, bought ? 1 : 0);
  EXPECT_EQ(ShopOpen(), !bought);
  EXPECT_EQ(popup_->playingAnimation, bought) << "a short purchase leaves the popup free for another try";
  if (!bought) {
    EXPECT_EQ(shop_->CurrentTab(), Fenra::ShopTab::Special);
  }
}

TEST_F(HintBuyCanvasTest, ExactlyTheSinglePriceBuysOneAndIsShortForTen) {
  ShowWith(ItemType::Hint_Remove, 20);
  Tap("Buy10Button");
  EXPECT_TRUE(ShopOpen());
  EXPECT_EQ(shop_->CurrentTab(), Fenra::ShopTab::Special);
  EXPECT_TRUE(popup_->IsShowing());
  EXPECT_EQ(Count(ItemType::Coin), 20);
  Tap("Buy1Button");
  EXPECT_EQ(Count(ItemType::Hint_Remove), 0) << "the shop lies over the hint popup and takes the press";
  // Once the shop is closed the same press works, so the failed attempt left the popup unlocked.
  shop_->Hide();
  host_.Frame();

  Tap("Buy1Button");
  EXPECT_EQ(Count(ItemType::Hint_Remove), 1);
  EXPECT_EQ(Count(ItemType::Coin), 0);
  EXPECT_FALSE(popup_->IsShowing());
}

TEST_F(HintBuyCanvasTest, AfterAPurchaseFurtherPressesDoNothingUntilTheNextShow) {
  ShowWith(ItemType::Hint_Remove, 100);
  // Direct calls test the lock itself, not whether a closing popup can still be hit by a pointer.
  // Only the first call counts: 100 - 20 = 80.
  popup_->OnClickBuy1();
  popup_->OnClickBuy1();
  popup_->OnClickRewardedBuy();
  EXPECT_EQ(Count(ItemType::Hint_Remove), 1);
  EXPECT_EQ(Count(ItemType::Coin), 80);
  EXPECT_EQ(ads_->RewardedShows(), 0);

  // ShowWith would reset the hint and the coins, so Show is called directly: the second purchase
  // must lead to 2 hints and 80 - 20 = 60 coins.
  popup_->Show(ItemType::Hint_Remove);
  host_.Frame();
  popup_->OnClickBuy1();
  EXPECT_EQ(Count(ItemType::Hint_Remove), 2);
  EXPECT_EQ(Count(ItemType::Coin), 60);
}

// ---- Opening and closing ------------------------------------------------------------------------

TEST_F(HintBuyCanvasTest, TheShowFillsTheHintsTextsAndPicturesAndHidesTheBanner) {
  // Level 12 is past the built-in banner start level, and no remove-ads is owned.
  MyAdManager::ShowBanner();
  // The banner must really be up first, or the check that the popup hides it would pass without
  // proving anything. RunUntil steps frames until it appears or the time limit ends.
  ASSERT_TRUE(host_->RunUntil([this] { return ads_->BannerShowing(); }, 1, TestSupport::TestHost::kFrame));
  ShowWith(ItemType::Hint_Fifty_Fifty, 0);
  EXPECT_FALSE(ads_->BannerShowing());
  EXPECT_FALSE(MyAdManager::ShouldDisplayBannerView());
  EXPECT_EQ(popup_->hintName.Get()->GetText(), "Fifty Fifty");
  EXPECT_EQ(popup_->hintInfo.Get()->GetText(), "Reduces the answers into two possibilities");
  EXPECT_EQ(popup_->bigIcon.Get()->Sprite(), "Items/Hint_Fifty_Fifty_Buy_Big");
  // An ASSERT, because with an empty list the loop below would check nothing.
  ASSERT_EQ(popup_->smallIcons.size(), 3u) << "one on each option";
  for (const auto& icon : popup_->smallIcons) EXPECT_EQ(icon.Get()->Sprite(), "Items/Hint_Fifty_Fifty_Buy_Small");
  EXPECT_EQ(Caption(popup_->buy1), "40");
  EXPECT_EQ(Caption(popup_->buy10), "360");
}

TEST_F(HintBuyCanvasTest, ShowWhileOpenChangesNothing) {
  ShowWith(ItemType::Hint_Double_Point, 10);
  popup_->playingAnimation = true;  // a choice is being served
  // The second Show names another hint; if it got through, the popup would offer Hint_Remove at 20
  // while the choice in progress still concerned Double Points.
  popup_->Show(ItemType::Hint_Remove);
  host_.Frame();
  EXPECT_EQ(popup_->targetType, ItemType::Hint_Double_Point);
  EXPECT_EQ(popup_->hintName.Get()->GetText(), "Double Points");
  EXPECT_EQ(Caption(popup_->buy1), "50");
  EXPECT_EQ(PlusText(), "+10");
  EXPECT_TRUE(popup_->playingAnimation) << "the served choice is not released";
  EXPECT_EQ(BackEntries(), 1);

  buttons_->OnClickBackButton();
  host_.Frame();
  EXPECT_FALSE(popup_->IsShowing()) << "one back press closes it";
  EXPECT_EQ(BackEntries(), 0);
}

// Something else hid the popup without its Hide (a force-hide of the element): the next Show opens
// it again, and the back key still has one entry for it.
TEST_F(HintBuyCanvasTest, APopupHiddenFromOutsideOpensAgainWithOneBackEntry) {
  ShowWith(ItemType::Hint_Remove, 0);
  popup_->StartTask(popup_->uiElement.Get()->ForceHide());
  host_.Frame();
  ASSERT_FALSE(popup_->IsShowing());
  // The forced hide did not go through Hide, so the first show's back entry may still be listed; a
  // count of one means that reopening does not stack another on it.
  popup_->Show(ItemType::Hint_Fifty_Fifty);
  host_.Frame();
  EXPECT_TRUE(popup_->IsShowing());
  EXPECT_EQ(popup_->targetType, ItemType::Hint_Fifty_Fifty);
  EXPECT_EQ(BackEntries(), 1);
}

TEST_F(HintBuyCanvasTest, BackClosesThePopupAndRunsOnHideOnceWhateverClosesItAfterwards) {
  ShowWith(ItemType::Hint_Remove, 0);
  buttons_->OnClickBackButton();
  host_.Frame();
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_EQ(hides_, 1);
  // Hide on a closed popup must not run onHide again, or its listener would be told twice of one
  // closing.
  popup_->Hide();  // the close button pressed as it closes
  EXPECT_EQ(hides_, 1);

  ShowWith(ItemType::Hint_Remove, 0);
  Tap("CloseButton");
  EXPECT_FALSE(popup_->IsShowing());
  EXPECT_EQ(hides_, 2);
  EXPECT_EQ(BackEntries(), 0);
}

TEST_F(HintBuyCanvasTest, TheCoinsBesideTheAdOptionFollowTheWalletWhileOpen) {
  ShowWith(ItemType::Hint_Double_Point, 10);
  EXPECT_EQ(PlusText(), "+10");
  // At a price of 50, 20 + 25 = 45 is short and +20 appears; 30 + 25 = 55 is enough, so the text
  // goes. No frame runs in between, so the popup has to react to the change itself, not poll.
  SetCount(ItemType::Coin, 20);  // a coin pack of the shop over the popup, say
  EXPECT_EQ(PlusText(), "+20");
  EXPECT_TRUE(PlusCoinShown());
  Add(ItemType::Coin, 10);
  EXPECT_EQ(PlusText(), "");
  EXPECT_FALSE(PlusCoinShown());

  popup_->Hide();
  host_.Frame();
  // 5 + 25 = 30 would be short and show +5 if the popup still listened.
  SetCount(ItemType::Coin, 5);
  EXPECT_EQ(PlusText(), "") << "a closed popup does not follow the wallet";
}

TEST_F(HintBuyCanvasTest, AnItemThatIsNoHintBoosterIsNeverOffered) {
  for (const ItemType type : {ItemType::Coin, ItemType::Ticket, ItemType::Hint_Double_Point_Remaining_Usage}) {
    SCOPED_TRACE(ToString(type));
    // Clearing the log ties the error found below to this item and not to the one before.
    log_.Clear();
    popup_->Show(type);
    host_.Frame();
    EXPECT_FALSE(popup_->IsShowing());
    EXPECT_EQ(BackEntries(), 0);
    EXPECT_TRUE(log_.Contains("is no hint booster", Engine::LogLevel::Error));
  }
}

// The popup closed (the back key) while the ad ran: the watched ad still gives its hint, and the
// answer does not close a popup opened again meanwhile.
TEST_F(HintBuyCanvasTest, AnAdThatEndsAfterThePopupClosedStillGivesItsHint) {
  ShowWith(ItemType::Hint_Double_Point, 10);
  Tap("RewardedBuyButton");
  // The back key closes the popup but does not stop the ad, whose hint was fixed at the press.
  buttons_->OnClickBackButton();
  host_.Frame();
  ASSERT_FALSE(popup_->IsShowing());
  SetCount(ItemType::Hint_Remove, 0);
  popup_->Show(ItemType::Hint_Remove);
  host_.Frame();
  // Reopening clears the lock although the ad is still up, and the ad's answer must not touch this
  // new showing.
  EXPECT_FALSE(popup_->playingAnimation);
  ASSERT_TRUE(ads_->Showing()) << "the popup opened again while the ad was up";
  CloseAd();

  EXPECT_EQ(Count(ItemType::Hint_Double_Point), 1) << "the hint the ad was watched for";
  EXPECT_EQ(Count(ItemType::Hint_Remove), 0);
  // The rule uses the price of the hint the ad was for: 10 + 25 = 35 is below 50 for Double
  // Points. By the price of 20 for the hint now shown, the 10 coins would have stayed.
  EXPECT_EQ(Count(ItemType::Coin), 0);
  EXPECT_EQ(analytics.Count("c_add_rewarded_doublepoints_p"), 1);
  EXPECT_TRUE(popup_->IsShowing()) << "the popup opened again stays open";
  EXPECT_EQ(popup_->targetType, ItemType::Hint_Remove);
  EXPECT_EQ(hides_, 1);
  EXPECT_FALSE(popup_->playingAnimation);
}

}  // namespace
