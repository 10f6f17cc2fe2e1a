#include "app/application.h"

#include "engine/date_time.h"
#include "engine/host.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using Fenra::UI::DailyReward::DailyRewardCanvas;
using Fenra::Extensions::Database::ExtensionMethods::Count;

const std::string kKey(Fenra::PrefKeys::DailyReward);

// The real game on one data directory, started again at later clock times.
class DailyRewardAppTest : public ::testing::Test {
 protected:
  // Starts the game at `now` (the fixture's clock when none) and runs it to the main menu.
  void Start(std::optional<Engine::DateTime> now = std::nullopt) {
    app_.reset();
    App::Options options = AppTests::HeadlessOptions(dir_.Path());
    if (now) options.now = *now;
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    Host().Advance(1.0);
    popup_ = DailyRewardCanvas::Instance();
    ASSERT_NE(popup_, nullptr);
  }
  Engine::Host& Host() { return app_->GetHost(); }
  bool CardsShown() const { return popup_->isActive && popup_->uiElement.Get()->IsActive(); }
  static Engine::DateTime SavedClaim() { return Fenra::PrefsHelper::GetTime(kKey, *Engine::DateTime::Make(2000, 1, 1)); }

  TestSupport::TempDirectory dir_{"app_daily_reward"};
  std::unique_ptr<App::Application> app_;
  DailyRewardCanvas* popup_ = nullptr;
};

TEST_F(DailyRewardAppTest, AClaimIsKeptAndTheNextGiftComesTwentyThreeHoursLater) {
  Start();
  // The arrival starts the popup at its daily-reward step; the test starts it the same way.
  popup_->Show();
  ASSERT_TRUE(CardsShown()) << "the first arrival offers no gift";
  const int coins = Count(ItemType::Coin);
  Host().Advance(0.5);
  popup_->OnClickReward2();
  ASSERT_TRUE(Host().RunUntil([this] { return popup_->claimButton.Get()->GetNode()->ActiveInHierarchy(); }, 10.0));
  const int amount = popup_->rewards[1];
  ASSERT_GT(amount, 0);
  popup_->OnClickClaim();
  ASSERT_TRUE(Host().RunUntil([this] { return !popup_->isActive; }, 10.0));
  Host().Advance(1.0);
  EXPECT_FALSE(popup_->uiElement.Get()->IsActive());
  EXPECT_EQ(Count(ItemType::Coin), coins + amount);
  const Engine::DateTime claimed = SavedClaim();
  EXPECT_GE(claimed, *AppTests::HeadlessOptions(dir_.Path()).now);
  EXPECT_LE(claimed, Engine::LocalNow());

  Start(claimed.AddHours(22));
  EXPECT_EQ(Count(ItemType::Coin), coins + amount) << "the claimed coins were not kept";
  popup_->Show();
  EXPECT_FALSE(CardsShown()) << "a gift 22 hours after the last claim";
  EXPECT_EQ(SavedClaim(), claimed);

  Start(claimed.AddHours(23));
  popup_->Show();
  EXPECT_TRUE(CardsShown()) << "no gift 23 hours after the last claim";
  for (const auto& cover : popup_->rewardsHidden) EXPECT_TRUE(cover.Get()->ActiveInHierarchy());
}

}  // namespace
