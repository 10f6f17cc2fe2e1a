/*
 * Wires a button to the privacy choices and decides whether it stays visible. Start finds the
 * parts, hooks the click and subscribes to the GDPR manager, whose release leads to
 * HideWhenNothingApplies; that hides the node at once or after the region lookup. The GDPR type is
 * asked anew at each decision and click, not stored.
 */
#include "game/ads/privacy_settings_button.h"

#include "engine/node.h"
#include "engine/task_scope.h"
#include "engine/ui/text.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/fenra_gdpr_utilities.h"
#include "game/ads/gdpr_texts.h"
#include "game/ui/base/button.h"
#include "platform/consent/consent_sdk.h"

namespace FenraStudio::FenraLibs::GDPR {
namespace {

// Whether the answer waits for the region lookup: no form needed and the region not known yet.
bool WaitsForTheRegion() {
  const Platform::ConsentSdk* sdk = Platform::ConsentSdk::Current();
  return sdk != nullptr && sdk->ConsentStatus() == Platform::ConsentStatus::NotRequired &&
         !FenraGdprUtilities::KnownCustomGdprRegion().has_value();
}

Engine::Task<void> HideAfterTheRegion(Engine::WeakRef<Engine::Node> node) {
  Engine::Task<bool> region = FenraGdprUtilities::SetCustomGdprRegion();
  const bool custom = co_await region;
  (void)custom;
  // The node may have been destroyed during the lookup, so it is resolved only now. The type is
  // asked again because the lookup may have changed it.
  Engine::Node* target = node.Get();
  if (target != nullptr && FenraGdprManager::GdprType() == FenraGdprType::None) target->SetActive(false);
}

}  // namespace

void PrivacySettingsButton::Start() {
  _showConsentButton = GetNode()->GetComponent<Fenra::UI::Base::Button>();
  _buttonText = GetNode()->GetComponentInChildren<Engine::UI::Text>(true);
  if (Fenra::UI::Base::Button* button = _showConsentButton.Get()) {
    // The listener can outlive this component, so it holds it weakly.
    const Engine::WeakRef<PrivacySettingsButton> self(this);
    button->ClickEvent().AddListener([self] {
      if (PrivacySettingsButton* target = self.Get()) target->OnClick();
    });
  }
  const Engine::WeakRef<PrivacySettingsButton> self(this);
  FenraGdprManager::Instance()->SubscribeOnInitialize([self] {
    if (PrivacySettingsButton* target = self.Get()) target->HideWhenNothingApplies();
  });
  started_ = true;
  LocalizeTexts();
}

void PrivacySettingsButton::OnEnable() {
  // Before Start the label has not been found yet, and Start sets the text itself; later enables
  // refresh it in case the language has changed.
  if (started_) LocalizeTexts();
}

void PrivacySettingsButton::HideWhenNothingApplies() {
  if (WaitsForTheRegion()) {
    Engine::Spawn(HideAfterTheRegion(Engine::WeakRef<Engine::Node>(GetNode())));
    return;
  }
  // Deactivates the whole node, label included; nothing in this class activates it again.
  if (FenraGdprManager::GdprType() == FenraGdprType::None) GetNode()->SetActive(false);
}

void PrivacySettingsButton::LocalizeTexts() {
  if (!autoLocalization) return;
  if (Engine::UI::Text* label = _buttonText.Get()) label->SetText(PrivacyButtonLabel(PanelLanguageName()));
}

void PrivacySettingsButton::OnClick() {
  switch (FenraGdprManager::GdprType()) {
    case FenraGdprType::Default: FenraGdprManager::ShowPrivacyOptionsForm(); break;
    case FenraGdprType::Custom: FenraGdprManager::OpenCustomGdpr(); break;
    case FenraGdprType::None: break;
  }
}

}  // namespace FenraStudio::FenraLibs::GDPR
