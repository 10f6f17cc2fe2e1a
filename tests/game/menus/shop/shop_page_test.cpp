/*
 * Tests the shop page: showing and hiding it, the coin offer that follows a normal hide, and the
 * tab row that scrolls its list. The page and its tab menu come from one build, while the offer is
 * built apart under the scene root and is not passed to the page. A tab press starts a change that
 * runs over several frames with waitingAnimation set, so the tests run frames before they read the
 * new tab or the list position.
 */
#include "game/menus/shop/shop.h"

#include "engine/ui/rect_transform.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/menus/shop/rewarded_coin_module_prefab.h"
#include "game/menus/shop/shop_page_prefab.h"
#include "game/menus/shop/shop_tap_menu.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/game/menus/shop/shop_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using Fenra::Shop;
using Fenra::ShopTab;
using Fenra::ShopTapMenu;
using State = Fenra::Enums::UI::State;

class ShopPageTest : public ShopTests::ShopFixture {
 protected:
  ShopPageTest() {
    parts_ = Fenra::BuildShopPage(canvas_);
    offer_ = Fenra::BuildRewardedCoinModule(&host_->SceneRoot());
    host_.Frame();
  }

  Shop* Page() const { return parts_.page; }
  ShopTapMenu* Tabs() const { return parts_.tapMenu; }
  bool OfferUp() const { return offer_->uiElement.Get()->IsActive(); }
  bool ContentUp() const { return Page()->showElement.Get()->IsActive(); }
  bool HeaderUp() const { return Page()->headerObject.Get()->ActiveSelf(); }
  // The order is special, gold, ticket, hint, and the expected lists in the tests follow it.
  std::vector<State> TabStates() const {
    std::vector<State> states;
    for (auto button : {&ShopTapMenu::specialPacksButton, &ShopTapMenu::goldPacksButton,
                               &ShopTapMenu::ticketPacksButton, &ShopTapMenu::hintPacksButton}) {
      states.push_back((Tabs()->*button).Get()->State());
    }
    return states;
  }
  // The list that the tabs scroll is the first entry of contents, which must not be empty, as
  // front() on an empty vector is undefined.
  Engine::UI::RectTransform* List() const { return Page()->contents.front().Get(); }

  void ShowPage() {
    Engine::Task<void> shown = Page()->Show();
    ASSERT_TRUE(RunUntilDone(shown));
    // The show task can complete while the show animation still runs, so the page gets half a
    // second more to settle.
    host_.Advance(0.5);
  }

  Fenra::ShopPageParts parts_;
  Fenra::RewardedCoinModule* offer_ = nullptr;
};

TEST_F(ShopPageTest, ShowCompletesAfter250MsEvenWhenTheShowAnimationRunsLonger) {
  Fenra::UI::UIElement* element = Page()->showElement.Get();
  UITestSupport::TimedAnimation* slow = AddAnimation(canvas_, "SlowShow", 1.0f);
  element->SetShowAnimations({Ref(slow)});
  Engine::Task<void> shown = Page()->Show();
  // No frame has run yet, so the header is switched on within the Show call itself.
  EXPECT_TRUE(HeaderUp());
  // 0.2 s lies before the 250 ms mark and 0.2 + 0.1 = 0.3 s after it, while the one-second
  // animation still has about 0.7 s to go.
  host_.Advance(0.2);
  EXPECT_FALSE(shown.IsCompleted());
  host_.Advance(0.1);
  EXPECT_TRUE(shown.IsCompleted());
  EXPECT_EQ(slow->Ends(), 0) << "the show animation still runs";
  host_.Frame();
  EXPECT_EQ(PlayedCount(Fenra::SoundType::SFX_UI_QuestionsAnswers_Sliding), 1);
}

TEST_F(ShopPageTest, LeavingThroughHideOffersTheCoinsEveryTimeAndForceHideDoesNot) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ShowPage();
    Engine::Task<void> hidden = Page()->Hide();
    ASSERT_TRUE(RunUntilDone(hidden));
    EXPECT_FALSE(ContentUp());
    EXPECT_FALSE(HeaderUp());
    // The hide task does not wait for the offer, which gets this time to come up.
    host_.Advance(0.5);
    EXPECT_TRUE(OfferUp()) << "the player bought nothing and still gets the offer";
    offer_->OnClickClose();
    // The offer must be fully closed before the next visit, since an open one ignores a new Show
    // and the second round would prove nothing.
    ASSERT_TRUE(RunUntil([this] { return !offer_->isShow; }));
  }
  Engine::Task<void> forced = Page()->ForceShow();
  ASSERT_TRUE(RunUntilDone(forced));
  EXPECT_TRUE(ContentUp());
  EXPECT_TRUE(HeaderUp());
  Engine::Task<void> jumped = Page()->ForceHide();
  ASSERT_TRUE(RunUntilDone(jumped));
  // Gives the offer the same half second as above, so its absence is not just a matter of timing.
  host_.Advance(0.5);
  EXPECT_FALSE(ContentUp());
  EXPECT_FALSE(HeaderUp());
  EXPECT_FALSE(OfferUp());
  EXPECT_FALSE(offer_->isShow);
}

TEST_F(ShopPageTest, APressDuringATabChangeIsIgnoredAndTheSelectedTabPressedAgainComesBackSelected) {
  ShowPage();
  ASSERT_EQ(TabStates(), (std::vector<State>{State::Selected, State::Active, State::Active, State::Active}));
  Tabs()->OnClickGoldPacks();
  EXPECT_TRUE(Tabs()->waitingAnimation);
  // The first press has already set waitingAnimation, so this one is dropped even though no frame
  // has passed.
  Tabs()->OnClickHints();
  ASSERT_TRUE(RunUntil([this] { return !Tabs()->waitingAnimation; }));
  EXPECT_EQ(Tabs()->selectedTab, ShopTab::Gold);
  EXPECT_EQ(TabStates(), (std::vector<State>{State::Active, State::Selected, State::Active, State::Active}));

  // The selected tab again: its button goes to Active and back to Selected.
  std::vector<State> seen;
  // The Active state could be over between two frames, so the button is sampled in this callback
  // as well as at each check below.
  Tabs()->onHideTab = [this, &seen] { seen.push_back(Tabs()->goldPacksButton.Get()->State()); };
  Tabs()->OnClickGoldPacks();
  ASSERT_TRUE(RunUntil([this, &seen] {
    // The state is recorded before the flag is read, so the last entry is the state at the moment
    // the change has ended.
    seen.push_back(Tabs()->goldPacksButton.Get()->State());
    return !Tabs()->waitingAnimation;
  }));
  EXPECT_NE(std::find(seen.begin(), seen.end(), State::Active), seen.end());
  EXPECT_EQ(seen.back(), State::Selected);

  Tabs()->canClick = false;
  Tabs()->OnClickTickets();
  EXPECT_FALSE(Tabs()->waitingAnimation);
  host_.Advance(0.5);
  EXPECT_EQ(Tabs()->selectedTab, ShopTab::Gold);
}

TEST_F(ShopPageTest, ATabPressScrollsTheListToItsSectionAndShowTabPutsItBack) {
  ShowPage();
  // The targets are indexed by the value of ShopTab, so the casts below need one entry for each of
  // the four tabs.
  ASSERT_EQ(Page()->rectTargets.size(), 4u);
  struct Case {
    void (ShopTapMenu::*press)();
    ShopTab tab;
  };
  // The page starts on Special, so leaving it for last makes each press a change to a different
  // section.
  const Case cases[] = {{&ShopTapMenu::OnClickHints, ShopTab::Hint},
                        {&ShopTapMenu::OnClickTickets, ShopTab::Ticket},
                        {&ShopTapMenu::OnClickGoldPacks, ShopTab::Gold},
                        {&ShopTapMenu::OnClickSpecial, ShopTab::Special}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tab));
    (Tabs()->*c.press)();
    host_.Advance(1.0);
    const float sectionY = Page()->rectTargets[static_cast<std::size_t>(c.tab)].Get()->AnchoredPosition().y;
    // The list moves opposite to its section: a target at y = -600, for example, needs the list at
    // 600.
    EXPECT_FLOAT_EQ(List()->AnchoredPosition().y, -sectionY);
    EXPECT_FLOAT_EQ(List()->AnchoredPosition().x, 0);
  }
  Tabs()->OnClickHints();
  host_.Advance(1.0);
  ASSERT_GT(List()->AnchoredPosition().y, 0.0f);
  // ShowTab resets the list to 0 at once, even for Gold, and does not scroll to the section. The
  // list was moved to the hints first so that 0 is a real change.
  Page()->ShowTab(ShopTab::Gold);
  EXPECT_FLOAT_EQ(List()->AnchoredPosition().y, 0);
}

}  // namespace
