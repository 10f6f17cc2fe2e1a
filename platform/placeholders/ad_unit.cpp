/*
 * Fills the audio-ad SDK's place: the operations that would need the SDK throw NotImplemented with
 * their own name, the rest do nothing.
 */
#include "platform/placeholders/ad_unit.h"

#include "platform/placeholders/not_implemented.h"

namespace Platform::Placeholders {

AdUnit::AdUnit(AudioAdSdk::AdUnitType /*type*/) {}

void AdUnit::LinkLogoToRectTransform(AudioAdSdk::Position /*position*/, Engine::UI::RectTransform* /*rectTransform*/,
                                     Engine::UI::Canvas* /*canvas*/) {
  throw NotImplemented("AdUnit.LinkLogoToRectTransform");
}

void AdUnit::SetActionButton(AudioAdSdk::AdUnitActionButtonType /*type*/, float /*delaySeconds*/) {
  throw NotImplemented("AdUnit.SetActionButton");
}

// Throws rather than answering false, so even asking needs a handler.
bool AdUnit::IsAdAvailable() { throw NotImplemented("AdUnit.IsAdAvailable"); }

void AdUnit::ShowAd() { throw NotImplemented("AdUnit.ShowAd"); }

void AdUnit::CloseAd() {}

// Null, so callers must test it before they set handlers.
AdUnit::AdListener* AdUnit::AdCallbacks() const { return nullptr; }

}  // namespace Platform::Placeholders
