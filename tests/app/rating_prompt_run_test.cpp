// The rating prompt on the real game: it comes at the end of a won Main level whose next level is
// one of the configured ones, five stars submitted open the store page and mark the game rated,
// and it never comes again, not even at the next configured level.
#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/ui/ui_element.h"
#include "tests/support/recording_external_links.h"
#include "tests/app/app_fixture.h"
#include "tests/app/main_level_script.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;


constexpr const char* kPrompt = "RateUsCanvas/Popup/Panel";

class RatingPromptRunTest : public AppTests::LoopbackMainRunTest {
 protected:
  RatingPromptRunTest() : LoopbackMainRunTest("rating-prompt-run") {}

  void SetUp() override {
    AppOpenAdManager::IsSafeExit = false;
    links_.onOpen = [this](const std::string&) { safeExitWhenOpened_.push_back(AppOpenAdManager::IsSafeExit); };
    // After the tutorial level (the next index is 1) and after the level that follows it.
    StartGame({{"RateUSAppear1_level", 1}, {"RateUSAppear2_level", 2}, {"RateUSAppear3_level", 30}});
  }
  void TearDown() override {
    LoopbackMainRunTest::TearDown();
    AppOpenAdManager::IsSafeExit = false;
  }

  static bool PromptShows() {
    const Fenra::RateUsCanvas* prompt = Fenra::RateUsCanvas::Instance();
    return prompt != nullptr && prompt->IsShowing();
  }

  // Installed before the game starts, so the game keeps it.
  TestSupport::RecordingExternalLinks links_;
  // Whether the safe-exit flag stood as each address was handed over.
  std::vector<bool> safeExitWhenOpened_;
};

TEST_F(RatingPromptRunTest, FiveStarsAtTheConfiguredLevelOpenTheStorePageAndThePromptNeverComesAgain) {
  const std::string store = Engine::Settings::Current().GetString("storeUrl");
  ASSERT_FALSE(store.empty()) << "the shipped settings name no store page";

  // The tutorial level up to its success screen, where the prompt comes over the claim button.
  const std::string tutorial = AppTests::ReadText(AppTests::SourceDir() / "tests/app/main_tutorial_level.script");
  const std::string claim = std::string("tap ") + AppTests::kMainClaimButton;
  const std::size_t claimAt = tutorial.find(claim);
  ASSERT_NE(claimAt, std::string::npos);
  Run(tutorial.substr(0, claimAt));
  if (HasFatalFailure()) return;
  const Fenra::RemoteConfigManager* remote = Fenra::RemoteConfigManager::Instance();
  ASSERT_NE(remote, nullptr);
  ASSERT_EQ(remote->RateUSAppear1_level, 1) << "the remote file was not read";
  ASSERT_TRUE(PromptShows()) << "no rating prompt at the configured level";
  EXPECT_FALSE(app_->GetHost().Find(std::string(kPrompt) + "/SubmitButton")->ActiveSelf());

  Run(std::string("run 2500\ntap ") + kPrompt + "/Stars/Star5\nrun 500\ntap " + kPrompt + "/SubmitButton\nrun 1000\n");
  if (HasFatalFailure()) return;
  EXPECT_FALSE(PromptShows());
  EXPECT_EQ(links_.urls, std::vector<std::string>{store});
  EXPECT_EQ(safeExitWhenOpened_, std::vector<bool>{true});
  EXPECT_TRUE(links_.shares.empty());
  EXPECT_EQ(Engine::PrefsStore::Current()->GetInt(Fenra::PrefKeys::HasRate), 1);
  Run(claim + "\nrun 6000\nexpect-state Main\n" + AppTests::kCloseRanksPopup);
  if (HasFatalFailure()) return;
  EXPECT_EQ(EventCount("c_rateus_fivestar"), 1);

  // The next level leads to the second configured level: no prompt any more.
  const AppTests::MainLevel level =
      AppTests::ReadMainLevel(AppTests::SourceDir() / "assets/levels/main/en/level_001.json");
  Run(AppTests::MainLevelToItsEnd(level));
  if (HasFatalFailure()) return;
  EXPECT_FALSE(PromptShows()) << "the prompt came again after a rating";
  Run(claim + "\nrun 6000\nexpect-state Main\n");
  EXPECT_EQ(links_.urls.size(), 1u);
}

}  // namespace
