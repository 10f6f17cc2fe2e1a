#include "app/application.h"

#include "engine/host.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/game_manager.h"
#include "platform/consent/consent_sdk.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using AppTests::FindDumped;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;

bool Released() {
  const FenraGdprManager* consent = FenraGdprManager::instance;
  return consent != nullptr && consent->isInitAdManagerCalled;
}

bool AdsStarted() {
  const MyAdManager* ads = MyAdManager::Instance();
  return ads != nullptr && ads->Initialized();
}

// A run whose consent SDK requires the consent form: start-up waits on the form, a script sees it
// and accepts it, which releases the ads' start-up, and the main menu follows.
TEST(ConsentRunTest, AScriptAcceptsTheRequiredConsentFormAndTheGameGoesOnToTheMenu) {
  TestSupport::TempDirectory dir("consent-run");
  App::Options options = AppTests::HeadlessOptions(dir.Path());
  nlohmann::json settings = AppTests::QuickAdSettings();
  settings["consentOutcome"] = "required";
  options.settingsFile = dir / "consent-settings.json";
  std::ofstream(*options.settingsFile) << settings.dump();

  App::Application app(options);
  std::string error;
  ASSERT_TRUE(app.Start(error)) << error;
  // The SDK answers on its own thread: frames until the form is up.
  ASSERT_TRUE(AppTests::RunUntilWallClock(app, [&app] { return app.GetHost().Find("ConsentForm/Panel") != nullptr; }));
  EXPECT_FALSE(Released());
  EXPECT_FALSE(AdsStarted());
  EXPECT_EQ(Platform::ConsentSdk::Current()->ConsentStatus(), Platform::ConsentStatus::Required);

  const auto dump = dir / "consent.json";
  App::ScriptRunner::Result result = AppTests::RunScript(app, "dump " + dump.string() + "\n");
  ASSERT_TRUE(result.ok) << result.message;
  std::ifstream in(dump);
  const nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(tree.contains("nodes"));
  const nlohmann::json* accept = FindDumped(tree["nodes"], "ConsentForm/Panel/AcceptButton");
  ASSERT_NE(accept, nullptr);
  EXPECT_TRUE(accept->value("active", false));

  const double tappedAt = app.GetHost().RealTime();
  result = AppTests::RunScript(app, "tap ConsentForm/Panel/AcceptButton\n");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(Platform::ConsentSdk::Current()->ConsentStatus(), Platform::ConsentStatus::Obtained);
  ASSERT_TRUE(AppTests::RunUntilWallClock(app, [] { return AdsStarted(); }));
  EXPECT_TRUE(Released());
  // Released by the answer, well before start-up's wait of about 3 s would have run out.
  EXPECT_LT(app.GetHost().RealTime() - tappedAt, 1.0);
  EXPECT_TRUE(Platform::ConsentSdk::Current()->CanRequestAds());
  EXPECT_EQ(app.GetHost().Find("ConsentForm/Panel"), nullptr);

  result = AppTests::RunScript(app, "until-menu 10000\nexpect-state Main\n");
  ASSERT_TRUE(result.ok) << result.message;
  app.Shutdown();
}

}  // namespace
