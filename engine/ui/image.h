#pragma once

#include "engine/component.h"

#include <string>

namespace Engine::UI {

// An image showing a sprite, named by its resource path (empty: no sprite).
class Image : public Component {
 public:
  Image() = default;
  explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

 private:
  std::string sprite_;
};

}  // namespace Engine::UI
