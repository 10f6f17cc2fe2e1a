/*
 * Translates a label when its node is enabled and again on each language change while it stays
 * enabled, with the key kept apart from the visible text.
 */
#include "game/core/label_localizer.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"

namespace Fenra {

void LabelLocalizer::OnEnable() {
  Engine::WeakRef<Engine::UI::Text>& label = Label();
  if (label.Get() == nullptr) label = GetNode()->GetComponent<Engine::UI::Text>();
  // Taken once: on a later enable the label may show a translation, which would not serve as a
  // key.
  if (defaultText.empty()) {
    if (const Engine::UI::Text* text = label.Get()) defaultText = text->GetText();
  }
  // The callback holds this, so OnDisable drops it; a language change missed meanwhile is caught
  // up by the UpdateText below.
  languageSubscription_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([this] { UpdateText(); });
  UpdateText();
}

void LabelLocalizer::OnDisable() { languageSubscription_.Reset(); }

void LabelLocalizer::UpdateText() {
  Engine::UI::Text* label = Label().Get();
  if (label == nullptr) {
    Engine::Log::Warning("{}::UpdateText() --> {} has no text label", typeName_, GetNode()->Path());
    return;
  }
  const LocalizationManager* manager = LocalizationManager::Instance();
  if (manager == nullptr) {
    Engine::Log::Warning("{}::UpdateText() --> no LocalizationManager; '{}' stays untranslated", typeName_,
                         defaultText);
    return;
  }
  std::string translated = manager->GetTranslatedText(defaultText);
  if (!translated.empty()) label->SetText(std::move(translated));
}

}  // namespace Fenra
