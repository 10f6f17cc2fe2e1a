// A Main level won on the real game, online, over the simulated ad networks: the interstitial that
// follows the win and the rewarded claim of the level-end screen.
#include "game/data/item_extensions.h"
#include "tests/app/app_fixture.h"
#include "tests/app/main_level_script.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

constexpr const char* kRewardedClaimButton = "GameModes/MainGameMode/SuccessCanvas/Screen/RewardedClaimButton";

struct ClaimCase {
  const char* name;
  // How the simulated rewarded ad ends (QuickAdSettings).
  const char* rewarded;
  // The coins the rewarded claim adds to the level's reward.
  int paid;
};

class MainLevelAdsRunTest : public AppTests::LoopbackMainRunTest, public ::testing::WithParamInterface<ClaimCase> {
 protected:
  MainLevelAdsRunTest() : LoopbackMainRunTest("main-level-ads-run") {}

  void SetUp() override {
    // Interstitials once the next level is the second after the tutorial one (the gate reads the
    // next level's index), the rewarded claim at its built-in 25 coins.
    StartGame({{"InterstitialStart_level", 2}}, AppTests::QuickAdSettings(GetParam().rewarded));
  }
};

TEST_P(MainLevelAdsRunTest, AWonLevelShowsAnInterstitialAndTheRewardedClaimPaysOnlyForAWatchedAd) {
  const ClaimCase& c = GetParam();
  TestSupport::CaptureLog log;
  Run(AppTests::ReadText(AppTests::SourceDir() / "tests/app/main_tutorial_level.script") + AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_EQ(EventCount("c_add_interstitial_total"), 0) << "the tutorial level is below the interstitial's level";

  const AppTests::MainLevel level = AppTests::ReadMainLevel(AppTests::SourceDir() / "assets/levels/main/en/level_001.json");
  Run(AppTests::MainLevelToItsEnd(level));
  if (HasFatalFailure()) return;
  EXPECT_TRUE(log.Contains("SimulatedMediationSdk: shows a full-screen ad (INTER)", Engine::LogLevel::Info));
  EXPECT_EQ(EventCount("c_add_interstitial_total"), 1);
  EXPECT_EQ(EventCount("ad_impression", {{"ad_format", "INTER"}}), 1) << "one paid impression, logged once";

  const int coinsBefore = Items::Count(ItemType::Coin);
  Run(std::string("tap ") + kRewardedClaimButton + "\nrun 3000\n");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(log.Contains("SimulatedMediationSdk: shows a full-screen ad (REWARDED)", Engine::LogLevel::Info));
  EXPECT_EQ(Items::Count(ItemType::Coin), coinsBefore + c.paid);
  EXPECT_EQ(EventCount("c_add_rewarded_total"), c.paid > 0 ? 1 : 0);
  if (c.paid == 0) {
    // Nothing was granted: the level-end screen stays, and its free claim still pays 5.
    Run(std::string("tap ") + AppTests::kMainClaimButton + "\nrun 3000\n");
    if (HasFatalFailure()) return;
    EXPECT_EQ(Items::Count(ItemType::Coin), coinsBefore + 5);
  }
  Run(std::string("run 5000\nexpect-state Main\n"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MainLevelAdsRunTest,
                         ::testing::Values(ClaimCase{"Rewarded", "completed", 25}, ClaimCase{"Cancelled", "closedEarly", 0}),
                         [](const ::testing::TestParamInfo<ClaimCase>& row) { return std::string(row.param.name); });

}  // namespace
