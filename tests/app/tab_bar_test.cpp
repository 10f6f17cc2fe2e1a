// The main menu's tab bar on the real game: the pages slide in and out, a tab press during a slide
// is refused, and back on a page returns home.
#include "app/application.h"
#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/shop/shop.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Fenra::Enums::UI::State;

// Has no trailing slash; the tests and TabState add "/" before the tab's name.
constexpr const char* kBar = "MainMenu/MenuCanvas/TabBar";
constexpr const char* kHomePage = "MainMenu/MenuCanvas/HomePage";
constexpr const char* kDailyPage = "MainMenu/MenuCanvas/DailyChallengePage";
constexpr const char* kShopPage = "MainMenu/MenuCanvas/ShopPage";

// The constructor only builds the application. Starting it waits for SetUp, because the ASSERT
// macros return from the function and cannot be used in a constructor.
class TabBarRunTest : public ::testing::Test {
 protected:
  TabBarRunTest() : dir_("tab-bar-run") {
    App::Options options = AppTests::HeadlessOptions(dir_.Path());
    options.offline = true;
    app_ = std::make_unique<App::Application>(options);
  }

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    // Past the arrival's hold on the tab bar.
    Run("run 1500\n");
  }

  // A failed ASSERT here returns from Run alone, not from its caller. When that happens during
  // SetUp, googletest skips the test body.
  void Run(const std::string& script) {
    const App::ScriptRunner::Result result = AppTests::RunScript(*app_, script);
    ASSERT_TRUE(result.ok) << result.message;
  }

  Engine::Node* Find(const std::string& path) const { return app_->GetHost().Find(path); }

  // A tab that is missing or has no button reads as Hidden, so a comparison with Selected or
  // Active fails instead of dereferencing null.
  State TabState(const char* tab) const {
    Engine::Node* node = Find(std::string(kBar) + "/" + tab);
    const auto* button = node != nullptr ? node->GetComponent<Fenra::UI::Base::Button>() : nullptr;
    return button != nullptr ? button->State() : State::Hidden;
  }

  bool Shown(const char* page) const {
    const Engine::Node* node = Find(page);
    // The shop node's own active flag is not used: the answer comes from its showElement, and a
    // null one counts as not shown.
    if (node == nullptr) return false;
    // The shop page shows and hides its content.
    if (const auto* shop = node->GetComponent<Fenra::Shop>()) return shop->showElement && shop->showElement->IsActive();
    return node->ActiveInHierarchy();
  }

  TestSupport::TempDirectory dir_;
  std::unique_ptr<App::Application> app_;
};

TEST_F(TabBarRunTest, TheDailyPageSlidesInFromTheRightAndHomeLeavesToTheLeft) {
  ASSERT_EQ(TabState("HomeTab"), State::Selected);
  Run("tap " + std::string(kBar) + "/DailyChallengeTab\nrun 150\n");
  // Read 150 ms after the tap, while home is still on its way out. Only the sign is checked, so
  // the test does not depend on the exact speed of the slide. The end state is checked after
  // another 1000 ms.
  const float homeX = Engine::UI::RectTransform::Of(Find(kHomePage))->AnchoredPosition().x;
  EXPECT_LT(homeX, 0) << "home slides out to the left";
  Run("run 1000\n");
  EXPECT_FALSE(Shown(kHomePage));
  EXPECT_TRUE(Shown(kDailyPage));
  EXPECT_EQ(TabState("DailyChallengeTab"), State::Selected);
  EXPECT_EQ(TabState("HomeTab"), State::Active);
  EXPECT_FLOAT_EQ(Engine::UI::RectTransform::Of(Find(kDailyPage))->AnchoredPosition().x, 0);
}

TEST_F(TabBarRunTest, ATabPressDuringASlideIsRefused) {
  // The second tap comes 100 ms into the first slide. The 1500 ms after it give a wrongly accepted
  // press time to show the shop page, so the checks below would catch it.
  Run("tap " + std::string(kBar) + "/DailyChallengeTab\nrun 100\ntap " + std::string(kBar) + "/ShopTab\nrun 1500\n");
  EXPECT_TRUE(Shown(kDailyPage));
  EXPECT_FALSE(Shown(kShopPage));
  EXPECT_EQ(TabState("ShopTab"), State::Active);
  EXPECT_EQ(TabState("DailyChallengeTab"), State::Selected);
}

TEST_F(TabBarRunTest, BackOnAnyPageReturnsHome) {
  // Both passes use the same running game, so the second starts from the home page that back
  // restored in the first. The expect-state step makes sure that back left the page without
  // leaving Main.
  for (const char* tab : {"DailyChallengeTab", "ShopTab"}) {
    SCOPED_TRACE(tab);
    Run("tap " + std::string(kBar) + "/" + tab + "\nrun 1500\n");
    EXPECT_FALSE(Shown(kHomePage));
    Run("back\nrun 1500\nexpect-state Main\n");
    EXPECT_TRUE(Shown(kHomePage));
    EXPECT_EQ(TabState("HomeTab"), State::Selected);
    EXPECT_EQ(TabState(tab), State::Active);
    EXPECT_FALSE(Shown(kDailyPage));
    EXPECT_FALSE(Shown(kShopPage));
  }
}

}  // namespace
