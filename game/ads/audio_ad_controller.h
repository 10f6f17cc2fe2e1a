#pragma once

#include "engine/object.h"
#include "engine/singleton_behaviour.h"
#include "platform/placeholders/ad_unit.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Fenra {

// Starts the audio-ad SDK and creates and shows its logo ad. In this build the SDK is the
// placeholder Platform::Placeholders::AudioAdSdk, whose operations fail with NotImplemented: each
// failure is logged and ends only the step that met it (the start, the pause notice, the create or
// show request), so the game goes on.
//
// One controller: a second one destroys its own node (and never starts the SDK). The controller's
// node survives scene loads. Nothing in the game creates one.
class AudioAdController final : public SingletonBehaviour<AudioAdController, SingleInstanceRule::FirstWins> {
 public:
  // The settings the SDK's credentials come from. Nothing sends them and nothing logs them.
  static constexpr std::string_view kApiKeySetting = "audioAdApiKey";
  static constexpr std::string_view kStoreIdSetting = "audioAdStoreId";

  // Reads ApiKey and storeID from the current settings.
  AudioAdController();

  // Where the ad's logo goes, and the canvas holding it; set by whoever builds the screen.
  Engine::WeakRef<Engine::UI::RectTransform> adPlaceholderRectTransform;
  Engine::WeakRef<Engine::UI::Canvas> canvasWithYourUI;
  std::string ApiKey;
  std::string storeID;
  // None until CreateAudioAd.
  std::unique_ptr<Platform::Placeholders::AdUnit> audioAdUnit;

  // Logs "CreateAudioAd() CALLED...", creates a logo ad unit in audioAdUnit and links its logo to
  // the placeholder rectangle at the bottom left.
  void CreateAudioAd();
  // Creates the ad unit when there is none, then shows the ad if the unit has one available.
  void ShowAudioAd();

  // What the glue of a real SDK would fill in; here they do nothing and the flags read false.
  void StopAudioAd() {}
  bool IsAdAvailable() const { return false; }
  void AdOnAvailabilityChanged(bool /*available*/) {}
  void AdOnClick() {}
  void AdOnClose() {}
  void AdOnShow() {}
  bool IsAdsRemoved() const { return false; }
  bool isAudioAdCounterSmallThanSocialCappingLimit() const { return false; }
  bool isLevelSmallThanFirstInterstitialControlLevel() const { return false; }
  void ResetAudioAdCounter() {}

 protected:
  void OnSingletonAwake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  // CreateAudioAd's work; a NotImplemented failure leaves it to the caller.
  void MakeAudioAdUnit();
};

}  // namespace Fenra
