/*
 * Builds a tab bar over four sliding pages and checks which tabs are selected, which pages are
 * active, and what the back stack holds after each press. The fixture makes the pages first and
 * hands them to the bar, then runs one frame. Tests either run a switch to its end, or hold its
 * task and advance the clock by hand to look at the middle of a slide. Order matters within a
 * test, because a press made while another switch is running is dropped.
 */
#include "game/menus/main_menu/tap_menu.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/daily_challenge.h"
#include "game/menus/main_menu/tap_menu_prefab.h"
#include "game/menus/shop/shop.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/ui_element.h"
#include "tests/game/modes/main/widget_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fenra::Enums::UI::State;
using Fenra::TapMenu;
using Tab = TapMenu::Tab;

// A slide of 0.3 s is halfway after this long.
constexpr double kMidSlide = 0.15;

// The tab bar over four pages that slide as the main menu's do: a home page, a leaderboard page
// and a shop page with plain slides, and the daily-challenge page as the menu builds it.
class TapMenuTest : public ModeWidgetTests::WidgetFixture {
 protected:
  TapMenuTest() {
    buttons_ = host_->CreateNode("ButtonManager")->AddComponent<Fenra::Events::ButtonManager>();
    Fenra::TapMenuPages pages;
    pages.home = SlidingPage("HomePage", -1);
    // SlidingPage does not leave its page showing, so the home page is switched on by hand to
    // match a bar that starts on Home.
    pages.home->GetNode()->SetActive(true);

    leaderboard_ = AddFull(canvas_, "LeaderboardPage")->AddComponent<Fenra::Leaderboard>();
    // The leaderboard is two parts that slide on opposite sides, -1 and +1, while home uses only
    // -1 and the shop only +1.
    leaderboard_->leftShow = SlidingPage("LeaderboardLeft", -1);
    leaderboard_->rightShow = SlidingPage("LeaderboardRight", +1);
    pages.leaderboard = leaderboard_;

    pages.dailyChallenge = daily_ = Fenra::BuildDailyChallengePage(canvas_);

    shop_ = AddFull(canvas_, "ShopPage")->AddComponent<Fenra::Shop>();
    shop_->showElement = SlidingPage("ShopContent", +1);
    pages.shop = shop_;

    menu_ = Fenra::BuildTapMenu(canvas_, pages);
    host_.Frame();
  }

  Fenra::UI::UIElement* SlidingPage(std::string name, int side) {
    Fenra::UI::UIElement* element = AddElement(canvas_, std::move(name), false);
    Fenra::Prefab::AddSlideAnimations(element->GetNode(), element, side);
    return element;
  }

  Fenra::UI::Base::Button* ButtonOf(Tab tab) const {
    switch (tab) {
      case Tab::Home:
        return menu_->homeButton.Get();
      case Tab::Leaderboard:
        return menu_->leaderboardButton.Get();
      case Tab::DailyChallenge:
        return menu_->dailyChallengeButton.Get();
      case Tab::Shop:
        return menu_->shopButton.Get();
    }
    return nullptr;
  }

  void Switch(Tab tab) {
    // Home has its own entry point; the other three tabs share SwitchTo. The extra half second
    // after the task ends lets remaining animation settle before a test looks.
    Engine::Task<void> done = tab == Tab::Home ? menu_->SwitchToHome() : menu_->SwitchTo(tab);
    Finish(done);
    host_->Advance(0.5);
  }

  // The selected tabs, in tab order.
  std::string Selected() const {
    // One digit per selected tab, so a test can see several at once: "0" is Home alone, "01" is
    // Home and Leaderboard together.
    std::string out;
    for (Tab tab : {Tab::Home, Tab::Leaderboard, Tab::DailyChallenge, Tab::Shop}) {
      if (ButtonOf(tab)->State() == State::Selected) out += std::to_string(static_cast<int>(tab));
    }
    return out;
  }

  float DailyX() const { return Engine::UI::RectTransform::Of(daily_->GetNode())->AnchoredPosition().x; }

  Fenra::Events::ButtonManager* buttons_ = nullptr;
  Fenra::Leaderboard* leaderboard_ = nullptr;
  Fenra::DailyChallenge* daily_ = nullptr;
  Fenra::Shop* shop_ = nullptr;
  TapMenu* menu_ = nullptr;
};

TEST_F(TapMenuTest, TheBarStartsOnHomeWithOnlyTheHomeTabSelected) {
  EXPECT_EQ(Selected(), "0");
  EXPECT_TRUE(menu_->homeElement->GetNode()->ActiveSelf());
  EXPECT_FALSE(daily_->GetNode()->ActiveSelf());
}

// The daily-challenge page enters from the left exactly when the page it replaces lies to its
// right, and leaves to the left exactly when the page that comes lies to its right.
TEST_F(TapMenuTest, PagesSlideOnTheSidesTheTabOrderGives) {
  struct Case {
    Tab from;
    bool entersFromLeft;
  };
  for (const Case& c : {Case{Tab::Home, false}, Case{Tab::Leaderboard, false}, Case{Tab::Shop, true},
                        Case{Tab::DailyChallenge, false}}) {
    SCOPED_TRACE(static_cast<int>(c.from));
    // Each case starts again from Home, so the page left by the previous case has no influence.
    Switch(Tab::Home);
    if (c.from != Tab::Home) Switch(c.from);
    Engine::Task<void> entering = menu_->SwitchTo(Tab::DailyChallenge);
    // The old page's slide out comes first, except on a press of the daily tab itself.
    host_->Advance(c.from == Tab::DailyChallenge ? kMidSlide : 0.3 + kMidSlide);
    EXPECT_EQ(DailyX() < 0, c.entersFromLeft) << DailyX();
    // The switch must end before the next case, or that case's first press would be ignored.
    Finish(entering);
    EXPECT_EQ(Selected(), "2");
  }
  for (const auto& [to, leavesToLeft] : {std::pair{Tab::Leaderboard, false}, std::pair{Tab::Shop, true}}) {
    SCOPED_TRACE(static_cast<int>(to));
    Switch(Tab::DailyChallenge);
    Engine::Task<void> leaving = menu_->SwitchTo(to);
    // The leaving page slides first, so half a slide is enough here.
    host_->Advance(kMidSlide);
    EXPECT_EQ(DailyX() < 0, leavesToLeft) << DailyX();
    Finish(leaving);
    EXPECT_FALSE(daily_->GetNode()->ActiveSelf());
  }
}

TEST_F(TapMenuTest, APressDuringASwitchIsIgnoredAlsoOnHome) {
  Engine::Task<void> first = menu_->SwitchTo(Tab::Leaderboard);
  // 0.1 s is still inside the first 0.3 s slide, so both presses below land during the switch.
  host_->Advance(0.1);
  Engine::Task<void> ignoredShop = menu_->SwitchTo(Tab::Shop);
  Engine::Task<void> ignoredHome = menu_->SwitchToHome();
  EXPECT_TRUE(ignoredShop.IsCompleted());
  EXPECT_TRUE(ignoredHome.IsCompleted());
  Finish(first);
  host_->Advance(0.5);
  EXPECT_EQ(Selected(), "1");
  EXPECT_TRUE(leaderboard_->isActive);
  EXPECT_FALSE(shop_->showElement->GetNode()->ActiveSelf());
  // Only the accepted press pushed a back entry; the two ignored ones added nothing.
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 1u);
}

TEST_F(TapMenuTest, EachPageSwitchPushesABackEntryAndBackReturnsHomeEmptyingTheStack) {
  Switch(Tab::Shop);
  Switch(Tab::Shop);
  EXPECT_EQ(buttons_->onBackButtonPressActions.size(), 2u) << "a press on the shown tab pushes one more";
  EXPECT_EQ(Selected(), "3");
  // One back press clears both entries, instead of stepping back through the shop again. It gives
  // no task to wait on, so the clock is advanced a full second.
  buttons_->OnClickBackButton();
  host_->Advance(1.0);
  EXPECT_EQ(Selected(), "0");
  EXPECT_TRUE(buttons_->onBackButtonPressActions.empty());
  EXPECT_TRUE(menu_->homeElement->GetNode()->ActiveSelf());
  EXPECT_FALSE(shop_->showElement->GetNode()->ActiveSelf());
  EXPECT_FALSE(menu_->waitingAnimation);
}

TEST_F(TapMenuTest, ForceClickMainMenuHidesThePagesShowsHomeAndSelectsItLeavingTheOtherTabs) {
  Switch(Tab::Leaderboard);
  menu_->ForceClickMainMenu();
  // A single frame is enough, as the forced return does not wait for a slide.
  host_.Frame();
  EXPECT_FALSE(leaderboard_->isActive);
  EXPECT_FALSE(leaderboard_->leftShow->GetNode()->ActiveSelf());
  EXPECT_FALSE(daily_->GetNode()->ActiveSelf());
  EXPECT_EQ(Selected(), "01") << "the leaderboard tab is left as it was";
  EXPECT_TRUE(menu_->homeElement->GetNode()->ActiveSelf()) << "the home page comes back with the bar";
}

TEST_F(TapMenuTest, ATabLeftSelectedComesBackActiveWhenTheMenuIsEnabledAgain) {
  Switch(Tab::Shop);
  // Turning the canvas off and on is what clears the shop tab. In the test above, without this
  // step, the old tab stays selected beside Home.
  canvas_->SetActive(false);
  canvas_->SetActive(true);
  menu_->ForceClickMainMenu();
  host_->Advance(0.5);
  EXPECT_EQ(Selected(), "0");
}

}  // namespace
