/*
 * Checks SocialSdkController through its log lines and its static ready event. Frames run its
 * start, while the init and hide callbacks are called directly. Logs are compared as whole lists,
 * so one extra line fails a test.
 */
#include "game/ads/social_sdk_controller.h"

#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::General::SocialSdkController;
using TestSupport::CaptureLog;
using TestSupport::TestHost;

TEST(SocialSdkControllerTest, StartLogsItsStartAndThePlaceholdersInitCallAndTheReadyEventNeverFires) {
  CaptureLog log;
  TestHost host;
  int raised = 0;
  // The event is static, while the handler refers to the local counter. The subscription is
  // declared after that counter, so it is destroyed first.
  const Engine::Subscription subscription = SocialSdkController::OnSocialSdkInitialized.Subscribe([&raised] { ++raised; });
  host->CreateNode("SocialSdk")->AddComponent<SocialSdkController>();
  // Advances well past the start, so that a delayed event would also be counted.
  host.Advance(5.0);

  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{"Start() --> SocialSdkController has started", "Dummy -> SocialSdkStub.Init()"}));
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST(SocialSdkControllerTest, InitCallbackOfAnUninitialisedSdkLogsAnErrorAndStillRaisesTheReadyEvent) {
  TestHost host;
  auto* controller = host->CreateNode("SocialSdk")->AddComponent<SocialSdkController>();
  host.Frame();
  int raised = 0;
  const Engine::Subscription subscription = SocialSdkController::OnSocialSdkInitialized.Subscribe([&raised] { ++raised; });
  // Capture begins after the start frame, which keeps the start lines out of the exact comparison
  // below.
  CaptureLog log;
  controller->InitCallback();

  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"InitCallback() --> Failed to initialize the social SDK"}));
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_EQ(raised, 1);
}

struct HideGameCase {
  bool isGameShown;
  const char* line;
};

class SocialSdkControllerHideGameTest : public testing::TestWithParam<HideGameCase> {};

TEST_P(SocialSdkControllerHideGameTest, LogsWhetherTheGameResumedOrPaused) {
  TestHost host;
  auto* controller = host->CreateNode("SocialSdk")->AddComponent<SocialSdkController>();
  host.Frame();
  CaptureLog log;
  // The flag says whether the game is shown, despite the method's name: true logs the resume line.
  controller->OnHideGame(GetParam().isGameShown);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{GetParam().line}));
  EXPECT_EQ(log.CountErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, SocialSdkControllerHideGameTest,
                         testing::Values(HideGameCase{true, "Game resumed"}, HideGameCase{false, "Game paused"}));

}  // namespace
