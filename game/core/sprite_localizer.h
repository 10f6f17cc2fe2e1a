#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui/image.h"

#include <string>
#include <vector>

namespace Fenra {

// The sprite an image shows in one language (the platform's system-language number).
struct LocalizedImage {
  int language = 0;
  std::string sprite;
};

// Keeps the image on its own node showing the sprite of the selected language while the node is
// active.
class SpriteLocalizer final : public Engine::Component {
 public:
  SpriteLocalizer() = default;
  explicit SpriteLocalizer(std::vector<LocalizedImage> images) : localizedImages(std::move(images)) {}

  // One entry per language; the first entry of a language is the one used.
  std::vector<LocalizedImage> localizedImages;

  // The image component of its node, or null.
  Engine::UI::Image* Image() const;
  // Shows the selected language's sprite; without an entry for it (a data error, logged as a
  // warning) the image stays as it is.
  void Localize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Subscription languageSubscription_;
};

}  // namespace Fenra
