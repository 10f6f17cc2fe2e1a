#pragma once

#include "engine/ui/graphic.h"

#include <map>
#include <optional>
#include <string>

namespace Engine::UI {

// An image showing a sprite, named by its resource path (empty: a plain rectangle of its colour).
// Its material has named float parameters (shader effects); the backend decides what they show.
class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

  // None when the parameter was never set.
  std::optional<float> GetMaterialFloat(const std::string& name) const;
  void SetMaterialFloat(const std::string& name, float value) { materialFloats_[name] = value; }

 private:
  std::string sprite_;
  std::map<std::string, float> materialFloats_;
};

}  // namespace Engine::UI
