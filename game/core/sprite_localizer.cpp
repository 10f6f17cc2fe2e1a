/*
 * Swaps an image's sprite to match the selected language. Enabling the component subscribes to
 * language changes and localizes at once; disabling drops the subscription, so the callback, which
 * captures this, is held only while the component is enabled.
 */
#include "game/core/sprite_localizer.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/core/prefs_helper.h"

#include <algorithm>

namespace Fenra {

Engine::UI::Image* SpriteLocalizer::Image() const { return GetNode()->GetComponent<Engine::UI::Image>(); }

void SpriteLocalizer::OnEnable() {
  languageSubscription_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([this] { Localize(); });
  // The language may have changed while the component was disabled and not subscribed, so the
  // sprite is brought up to date here.
  Localize();
}

void SpriteLocalizer::OnDisable() { languageSubscription_.Reset(); }

void SpriteLocalizer::Localize() {
  Engine::UI::Image* image = Image();
  if (image == nullptr) {
    Engine::Log::Warning("SpriteLocalizer::Localize() --> {} has no image", GetNode()->Path());
    return;
  }
  const int language = PrefsHelper::SelectedLanguage();
  const auto entry = std::find_if(localizedImages.begin(), localizedImages.end(),
                                  [language](const LocalizedImage& i) { return i.language == language; });
  if (entry == localizedImages.end()) {
    Engine::Log::Warning("SpriteLocalizer::Localize() --> {} has no sprite for language {}", GetNode()->Path(),
                         language);
    return;
  }
  image->SetSprite(entry->sprite);
}

}  // namespace Fenra
