#pragma once

#include "platform/placeholders/audio_ad_sdk.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Platform::Placeholders {

// One ad unit of the audio-ad SDK's placeholder. Constructing one does nothing else; CloseAd does
// nothing, AdCallbacks gives none, and every other operation throws NotImplemented.
class AdUnit {
 public:
  // What a unit tells the app. Each handler does nothing until it is replaced.
  struct AdListener {
    AudioAdSdk::AudioAdStateDelegate OnAvailabilityChanged = [](bool /*available*/) {};
    AudioAdSdk::AudioAdNoArgsDelegate OnShow = [] {};
    AudioAdSdk::AudioAdNoArgsDelegate OnClose = [] {};
    AudioAdSdk::AudioAdNoArgsDelegate OnClick = [] {};
    AudioAdSdk::AudioAdFloatDelegate OnReward = [](float /*amount*/) {};
  };

  explicit AdUnit(AudioAdSdk::AdUnitType type);

  // Places the ad's logo in the rectangle, on the canvas holding it.
  void LinkLogoToRectTransform(AudioAdSdk::Position position, Engine::UI::RectTransform* rectTransform,
                               Engine::UI::Canvas* canvas);
  void SetActionButton(AudioAdSdk::AdUnitActionButtonType type, float delaySeconds);
  bool IsAdAvailable();
  void ShowAd();
  void CloseAd();
  // The unit's listener: none.
  AdListener* AdCallbacks() const;
};

}  // namespace Platform::Placeholders
