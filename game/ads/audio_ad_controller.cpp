#include "game/ads/audio_ad_controller.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/util/guard.h"
#include "platform/placeholders/audio_ad_sdk.h"
#include "platform/placeholders/not_implemented.h"

namespace Fenra {

namespace {

using Platform::Placeholders::AdUnit;
using Platform::Placeholders::AudioAdSdk;

// Runs one step against the SDK. A NotImplemented failure ends the step and is logged under the
// step's operation; any other failure is a fault and goes on up.
template <class Step>
void RunStep(std::string_view operation, Step&& step) {
  try {
    step();
  } catch (const Platform::Placeholders::NotImplemented& failure) {
    Fenra::Guard::Fail(operation, failure.what());
  }
}

}  // namespace

AudioAdController::AudioAdController()
    : ApiKey(Engine::Settings::Current().GetString(kApiKeySetting)),
      storeID(Engine::Settings::Current().GetString(kStoreIdSetting)) {}

void AudioAdController::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

void AudioAdController::Start() {
  // A duplicate is on its way out: only the live controller talks to the SDK.
  if (instance != this) return;
  RunStep("Start", [] {
    Engine::Log::Operation(Engine::LogLevel::Info, "Start", "AudioAdController has started");
    AudioAdSdk::SetLogLevel(AudioAdSdk::LogLevel::Info);
  });
}

void AudioAdController::OnApplicationPause(bool paused) {
  if (instance != this) return;
  RunStep("OnApplicationPause", [paused] { AudioAdSdk::onApplicationPause(paused); });
}

void AudioAdController::CreateAudioAd() {
  RunStep("CreateAudioAd", [this] { MakeAudioAdUnit(); });
}

void AudioAdController::ShowAudioAd() {
  RunStep("ShowAudioAd", [this] {
    if (!audioAdUnit) MakeAudioAdUnit();
    if (audioAdUnit->IsAdAvailable()) audioAdUnit->ShowAd();
  });
}

void AudioAdController::MakeAudioAdUnit() {
  Engine::Log::Info("CreateAudioAd() CALLED...");
  audioAdUnit = std::make_unique<AdUnit>(AudioAdSdk::AdUnitType::AudioLogoAd);
  audioAdUnit->LinkLogoToRectTransform(AudioAdSdk::Position::BottomLeft, adPlaceholderRectTransform.Get(),
                                       canvasWithYourUI.Get());
}

}  // namespace Fenra
