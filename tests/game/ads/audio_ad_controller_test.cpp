/*
 * Pins down how the audio ad controller behaves while its SDK calls report that they are not
 * implemented: each entry point logs the failure and leaves the controller usable. The fixture
 * supplies credentials, a canvas and a logo placeholder, then runs one frame so that Start has
 * finished before a test begins. Tests clear the captured log, call the controller or notify a
 * pause, and compare the exact messages, so an additional log line fails them too.
 */
#include "game/ads/audio_ad_controller.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fenra::AudioAdController;
using TestSupport::CaptureLog;
using TestSupport::TestHost;

constexpr const char* kApiKey = "key-7f3a19";
constexpr const char* kStoreId = "store-552107";

// The second line is the failure that ends Start, and the one error expected from it.
const std::vector<std::string> kStartLines = {"Start() --> AudioAdController has started",
                                              "Start() --> AudioAdSdk.SetLogLevel is not implemented"};

// A started controller with its logo placeholder on a canvas, and distinctive credentials.
class AudioAdControllerTest : public testing::Test {
 protected:
  AudioAdControllerTest() {
    settings_.Set(AudioAdController::kApiKeySetting, kApiKey);
    settings_.Set(AudioAdController::kStoreIdSetting, kStoreId);
    // Settings become current before the controller is added, so its credentials are there
    // whenever it reads them during creation or start.
    previous_ = Engine::Settings::SetCurrent(&settings_);
    Engine::Node* canvasNode = host_->CreateNode("Canvas");
    canvas_ = canvasNode->AddComponent<Engine::UI::Canvas>();
    placeholder_ = Engine::UI::RectTransform::Of(canvasNode->AddChild("AudioAdPlaceholder"));
    node_ = host_->CreateNode("AudioAdController");
    controller_ = node_->AddComponent<AudioAdController>();
    // The public references are filled in after the component is added but before the first frame,
    // because that frame runs Start.
    controller_->adPlaceholderRectTransform = placeholder_;
    controller_->canvasWithYourUI = canvas_;
    host_.Frame();
  }
  ~AudioAdControllerTest() override { Engine::Settings::SetCurrent(previous_); }

  // The log capture comes first so that it already listens while the host and controller are
  // built, and is still there when the host is torn down.
  CaptureLog log_;
  Engine::Settings settings_;
  const Engine::Settings* previous_ = nullptr;
  TestHost host_;
  Engine::UI::Canvas* canvas_ = nullptr;
  Engine::UI::RectTransform* placeholder_ = nullptr;
  Engine::Node* node_ = nullptr;
  AudioAdController* controller_ = nullptr;
};

TEST_F(AudioAdControllerTest, StartLogsItsStartThenEndsAtTheLogLevelFailure) {
  // Two more seconds without a new message show that Start does not resume or retry after its
  // failure.
  host_.Advance(2.0);
  EXPECT_EQ(log_.Messages(), kStartLines);
  EXPECT_EQ(log_.CountErrors(), 1);
  EXPECT_EQ(controller_->audioAdUnit, nullptr);
}

TEST_F(AudioAdControllerTest, PausingAndResumingLogANotImplementedFailureEachTimeAndChangeNothingElse) {
  log_.Clear();
  host_->NotifyPause(true);
  host_.Frame();
  host_->NotifyPause(false);
  host_.Frames(3);

  const std::string failure = "OnApplicationPause() --> AudioAdSdk.onApplicationPause is not implemented";
  // One failure for the pause and one for the resume. The additional frames would reveal anything
  // logged late.
  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{failure, failure}));
  EXPECT_EQ(log_.CountErrors(), 2);
  EXPECT_EQ(AudioAdController::instance, controller_);
  EXPECT_EQ(host_->Find("AudioAdController"), node_);
  EXPECT_TRUE(node_->DontDestroyOnLoad());
  EXPECT_TRUE(controller_->IsActiveAndEnabled());
  EXPECT_EQ(controller_->audioAdUnit, nullptr);
}

TEST_F(AudioAdControllerTest, CreateAudioAdLogsMakesTheUnitAndFailsSoftlyAtTheLogoLink) {
  log_.Clear();
  controller_->CreateAudioAd();
  host_.Frames(2);

  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"CreateAudioAd() CALLED...",
                                                  "CreateAudioAd() --> AdUnit.LinkLogoToRectTransform is not implemented"}));
  // The unit is stored before the logo link is attempted, so it remains after the failure and a
  // later show can reuse it.
  EXPECT_NE(controller_->audioAdUnit, nullptr);
  EXPECT_EQ(AudioAdController::instance, controller_);
}

TEST_F(AudioAdControllerTest, ShowAudioAdCreatesAMissingUnitOnlyOnceAndFailsSoftlyEachTime) {
  log_.Clear();
  // The same failure carries the ShowAudioAd prefix here because the creation runs inside the show
  // request, and the error is handled by the outer call.
  controller_->ShowAudioAd();
  // The failed logo link ends the whole show request: availability is not asked.
  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"CreateAudioAd() CALLED...",
                                                  "ShowAudioAd() --> AdUnit.LinkLogoToRectTransform is not implemented"}));
  const auto* unit = controller_->audioAdUnit.get();
  ASSERT_NE(unit, nullptr);

  // With the unit in place, the second request skips creation and gets as far as the availability
  // question, so a different call fails this time.
  log_.Clear();
  controller_->ShowAudioAd();
  host_.Frame();
  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"ShowAudioAd() --> AdUnit.IsAdAvailable is not implemented"}));
  EXPECT_EQ(controller_->audioAdUnit.get(), unit);
}

TEST_F(AudioAdControllerTest, TakesItsCredentialsFromTheSettingsAndNeverLogsThem) {
  EXPECT_EQ(controller_->ApiKey, kApiKey);
  EXPECT_EQ(controller_->storeID, kStoreId);

  host_->NotifyPause(true);
  host_->NotifyPause(false);
  controller_->CreateAudioAd();
  controller_->ShowAudioAd();
  host_.Frame();
  // Guards against a loop over an almost empty log, which would pass without checking anything.
  // Start gives two lines, the two pause notifications two, CreateAudioAd two and ShowAudioAd one,
  // seven in total.
  ASSERT_GE(log_.Lines().size(), 5u);
  for (const auto& line : log_.Lines()) {
    EXPECT_EQ(line.message.find(kApiKey), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(kStoreId), std::string::npos) << line.message;
  }
}

}  // namespace
