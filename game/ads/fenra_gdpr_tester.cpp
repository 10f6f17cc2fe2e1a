/*
 * Hooks up the panel's buttons when the component starts. Each listener looks up the SDK or the
 * tab at the time of the click, so a click with either one gone does nothing.
 */
#include "game/ads/fenra_gdpr_tester.h"

#include "engine/node.h"
#include "game/ui/base/button.h"
#include "platform/consent/consent_sdk.h"

#include <functional>

namespace FenraStudio::FenraLibs::GDPR {
namespace {

void OnClick(const Engine::WeakRef<Fenra::UI::Base::Button>& button, std::function<void()> action) {
  if (Fenra::UI::Base::Button* target = button.Get()) target->ClickEvent().AddListener(std::move(action));
}

}  // namespace

void FenraGdprTester::Start() {
  OnClick(resetConsentButton, [] {
    if (Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current()) sdk->Reset();
  });
  // Copied to a local so that the listeners hold the weak reference itself and not this component.
  const Engine::WeakRef<Engine::Node> tab = settingsTab;
  OnClick(openSettingsButton, [tab] {
    if (Engine::Node* node = tab.Get()) node->SetActive(true);
  });
  OnClick(closeSettingsButton, [tab] {
    if (Engine::Node* node = tab.Get()) node->SetActive(false);
  });
}

}  // namespace FenraStudio::FenraLibs::GDPR
