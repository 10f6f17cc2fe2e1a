/*
 * Plays one game run through two losses and returns of focus, the first within a minute of the
 * start and the second after it, and checks that only the second brings up an ad. The manager's
 * last show time and a static flag tell the two outcomes apart. The closing waits then follow the
 * shown ad until it has closed and another is ready.
 */
#include "app/application.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/my_ad_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

constexpr const char* kLeaveAndReturn = "focus off\nrun 500\nfocus on\nrun 300\n";

// The real game, whose ad policy adds the app-open ad once the fallback network has started: the
// window's focus going and coming back is the player leaving and returning, and the simulated
// fallback network shows the ad.
TEST(AppOpenAdRunTest, AReturnToTheRunningGameShowsTheAppOpenAdOnlyPastTheFirstMinute) {
  TestSupport::TempDirectory dir("app-open-ad");
  AppOpenAdManager::IsSafeExit = false;
  {
    App::Application app(AppTests::HeadlessOptions(dir.Path()));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    ASSERT_TRUE(AppTests::ReachMain(app));
    Engine::Host& host = app.GetHost();
    MyAdManager* policy = MyAdManager::Instance();
    ASSERT_NE(policy, nullptr);
    AppOpenAdManager* manager = nullptr;
    ASSERT_TRUE(AppTests::RunUntilWallClock(app, [policy, &manager] {
      manager = policy->GetNode()->GetComponent<AppOpenAdManager>();
      return manager != nullptr && manager->IsAdAvailable();
    })) << "no app-open ad on the policy's object";

    // Leaving and returning takes 0.8 s of script time, so a start below 55 s is over before 55.8
    // s, well inside the first minute.
    ASSERT_LT(host.RealTime(), 55.0);
    App::ScriptRunner::Result result = AppTests::RunScript(app, kLeaveAndReturn);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(manager->LatestTimeShowAd(), 0.0f) << "within the first minute no app-open ad shows";
    EXPECT_FALSE(AppOpenAdManager::IsSafeExit);

    result = AppTests::RunScript(app, std::string("run 60000\n") + kLeaveAndReturn);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_GT(manager->LatestTimeShowAd(), 60.0f);
    EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
    EXPECT_DOUBLE_EQ(host.TimeScale(), 1.0) << "the game has its focus back";
    // Waiting for the ad to show comes first: the wait after it could otherwise pass before the ad
    // had come up.
    ASSERT_TRUE(AppTests::RunUntilWallClock(app, [manager] { return manager->IsShowingAd(); }));
    ASSERT_TRUE(
        AppTests::RunUntilWallClock(app, [manager] { return !manager->IsShowingAd() && manager->IsAdAvailable(); }))
        << "the closed ad is followed by the next one";
    app.Shutdown();
  }
  // The flag is static and outlives the app, so it is put back for tests that follow in this
  // process.
  AppOpenAdManager::IsSafeExit = false;
}

}  // namespace
