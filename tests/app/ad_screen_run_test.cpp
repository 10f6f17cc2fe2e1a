#include "app/application.h"

#include "platform/ads/ad_screen.h"
#include "tests/app/app_fixture.h"
#include "tests/support/recording_ad_screen.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace {

using AppTests::FindDumped;
using Platform::Ads::AdScreen;

// A run of the real game shows the simulated networks' ads on its own screen, above the scenes and
// across their changes, where a script sees them and closes a full-screen ad with a tap.
TEST(AdScreenRunTest, TheRunShowsAdsAsNodesThatAScriptSeesAndCloses) {
  TestSupport::TempDirectory dir("ad-screen");
  {
    App::Application app(AppTests::HeadlessOptions(dir.Path()));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    AdScreen* screen = AdScreen::Current();
    ASSERT_NE(screen, nullptr);

    // Shown during the splash, still there on the main menu's scene.
    AdScreen::BannerAd banner;
    banner.network = "Mediation";
    const AdScreen::AdId bannerId = screen->ShowBanner(banner);
    ASSERT_TRUE(AppTests::ReachMain(app));
    int closed = 0;
    AdScreen::FullScreenAd ad;
    ad.network = "Fallback";
    ad.format = "Rewarded";
    ad.durationMs = 5000;
    const AdScreen::AdId adId = screen->ShowFullScreen(ad, [&closed] { ++closed; });

    const auto dump = dir / "ads.json";
    const std::string fullScreen = "AdScreen/FullScreen" + std::to_string(adId);
    const App::ScriptRunner::Result result =
        AppTests::RunScript(app, "run 1200\ndump " + dump.string() + "\ntap " + fullScreen + "/CloseButton\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(closed, 1);

    std::ifstream in(dump);
    const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(tree.contains("nodes"));
    const nlohmann::json* strip = FindDumped(tree["nodes"], "AdScreen/Banner" + std::to_string(bannerId));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->value("active", false), true);
    const nlohmann::json* countdown = FindDumped(tree["nodes"], fullScreen + "/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->value("text", ""), "4");
    app.Shutdown();
    EXPECT_EQ(AdScreen::Current(), nullptr);
  }
}

// A screen installed before the start (a test's double) is the one the run uses, and it stays.
TEST(AdScreenRunTest, KeepsAScreenInstalledBeforeTheStart) {
  TestSupport::TempDirectory dir("ad-screen-double");
  TestSupport::RecordingAdScreen recording;
  {
    App::Application app(AppTests::HeadlessOptions(dir.Path()));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_EQ(AdScreen::Current(), &recording);
    EXPECT_EQ(app.GetHost().Find("AdScreen"), nullptr);
    app.Shutdown();
  }
  EXPECT_EQ(AdScreen::Current(), &recording);
}

}  // namespace
