/*
 * Starts the real game up to four times, at chosen clock times, to follow a daily gift from the
 * first offer through the claim to the next offer. The saved claim time links the runs: the test
 * reads it back after claiming and sets the later clocks from it. The first three starts share one
 * data directory, so coins and claim carry over, while the last moves to a fresh directory to
 * compare the dealt order.
 */
#include "app/application.h"

#include "engine/date_time.h"
#include "engine/host.h"
#include "engine/prefs_store.h"
#include "game/core/remote_config_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/data/item_extensions.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/ui_element.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::UI::DailyReward::DailyRewardCanvas;
using Fenra::Extensions::Database::ExtensionMethods::Count;

const std::string kKey(Fenra::PrefKeys::DailyReward);

// The real game on one data directory, started again at later clock times.
class DailyRewardAppTest : public ::testing::Test {
 protected:
  // Starts the game at `now` (the fixture's clock when none) and runs it to the main menu.
  void Start(std::optional<Engine::DateTime> now = std::nullopt) {
    // The old application goes before the new one is built. Assigning over it at make_unique would
    // keep both alive on the same data directory for a moment.
    app_.reset();
    App::Options options = AppTests::FreshHeadlessOptions(data_);
    // A player past the greeting who has never had a gift.
    if (!std::filesystem::exists(data_ / "prefs.sqlite")) {
      // Seeding is skipped once the prefs file exists, so a restart keeps the coins and claim of
      // the run before.
      AppTests::SeedReturningPlayer(data_, *options.now);
      std::unique_ptr<Engine::PrefsStore> prefs = Engine::PrefsStore::Open(data_ / "prefs.sqlite");
      prefs->DeleteKey(kKey);
      // The deletion has to be stored before the application opens the same file; this handle
      // closes at the end of the block.
      prefs->Flush();
    }
    if (now) options.now = *now;
    app_ = std::make_unique<App::Application>(options);
    std::string error;
    ASSERT_TRUE(app_->Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(*app_));
    // Taken anew at each start, as the popup of the previous application is gone.
    popup_ = DailyRewardCanvas::Instance();
    ASSERT_NE(popup_, nullptr);
    const App::ScriptRunner::Result settled = AppTests::RunScript(*app_, "until-menu 10000\nrun 1000\n");
    ASSERT_TRUE(settled.ok) << settled.message;
  }
  Engine::Host& Host() { return app_->GetHost(); }
  bool CardsShown() const { return popup_->isActive && popup_->uiElement.Get()->IsActive(); }
  // With no saved time this gives the year 2000, which would fail the lower bound checked after
  // the claim.
  static Engine::DateTime SavedClaim() { return Fenra::PrefsHelper::GetTime(kKey, *Engine::DateTime::Make(2000, 1, 1)); }

  // Declared before app_, so the application is destroyed before its directories are.
  TestSupport::TempDirectory dir_{"app_daily_reward"};
  TestSupport::TempDirectory otherDir_{"app_daily_reward_same_seed"};
  std::filesystem::path data_ = dir_.Path();
  std::unique_ptr<App::Application> app_;
  DailyRewardCanvas* popup_ = nullptr;
};

TEST_F(DailyRewardAppTest, TheArrivalOffersTheGiftAndAClaimIsKeptUntilTheNextGiftTwentyThreeHoursLater) {
  Start();
  ASSERT_TRUE(CardsShown()) << "the first arrival of a player who never had a gift offers none";
  // The three remote amounts lie face down in a shuffled order, the same for the same seed.
  const std::vector<int> dealt = popup_->rewards;
  // Sorted copies compare the amounts whatever order they were dealt in.
  std::vector<int> sorted = dealt;
  std::sort(sorted.begin(), sorted.end());
  const Fenra::RemoteConfigManager* remote = Fenra::RemoteConfigManager::Instance();
  std::vector<int> remoteAmounts = {remote->DailyReward1, remote->DailyReward2, remote->DailyReward3};
  std::sort(remoteAmounts.begin(), remoteAmounts.end());
  EXPECT_EQ(sorted, remoteAmounts);
  const auto fifteen = std::find(dealt.begin(), dealt.end(), 15);
  ASSERT_NE(fifteen, dealt.end()) << "the built-in amounts hold a gift of 15";

  const int coins = Count(ItemType::Coin);
  // The index counts from zero but the card nodes from one: a 15 at index 2 is under Card3.
  const int card = static_cast<int>(fifteen - dealt.begin());
  const App::ScriptRunner::Result turned = AppTests::RunScript(
      *app_, "tap DailyRewardCanvas/Popup/Panel/Card" + std::to_string(card + 1) + "\nrun 3000\n");
  ASSERT_TRUE(turned.ok) << turned.message;
  ASSERT_TRUE(popup_->claimButton.Get()->GetNode()->ActiveInHierarchy());
  popup_->OnClickClaim();
  ASSERT_TRUE(Host().RunUntil([this] { return !popup_->isActive; }, 10.0));
  Host().Advance(1.0);
  EXPECT_FALSE(popup_->uiElement.Get()->IsActive());
  EXPECT_EQ(Count(ItemType::Coin), coins + 15);
  const Engine::DateTime claimed = SavedClaim();
  EXPECT_GE(claimed, *AppTests::FreshHeadlessOptions(data_).now);
  EXPECT_LE(claimed, Engine::LocalNow());

  // Neither restart claims anything, so both count from one time: after a claim at 10:00, 08:00
  // the next day is too early and 09:00 offers again.
  Start(claimed.AddHours(22));
  EXPECT_EQ(Count(ItemType::Coin), coins + 15) << "the claimed coins were not kept";
  EXPECT_FALSE(CardsShown()) << "a gift 22 hours after the last claim";
  EXPECT_EQ(SavedClaim(), claimed);

  Start(claimed.AddHours(23));
  EXPECT_TRUE(CardsShown()) << "no gift 23 hours after the last claim";
  for (const auto& cover : popup_->rewardsHidden) EXPECT_TRUE(cover.Get()->ActiveInHierarchy());

  // Another player on the same seed and clock is dealt the same order.
  data_ = otherDir_.Path();
  // The new directory has no prefs file, so this start seeds a player again.
  Start();
  ASSERT_TRUE(CardsShown());
  EXPECT_EQ(popup_->rewards, dealt);
}

}  // namespace
