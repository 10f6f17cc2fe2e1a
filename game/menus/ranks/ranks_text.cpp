/*
 * Asks the localisation manager afresh on each call and keeps no translation, so callers must ask
 * again after a language change.
 */
#include "game/menus/ranks/ranks_text.h"

#include "game/core/localization_manager.h"

namespace Fenra::UI::Modules::Ranks {

std::string Translated(const std::string& text) {
  if (const LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  return text;
}

}  // namespace Fenra::UI::Modules::Ranks
