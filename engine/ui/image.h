#pragma once

#include "engine/texture.h"
#include "engine/ui/graphic.h"

#include <map>
#include <memory>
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

  // A sprite made at run time (a downloaded icon); when set it is shown instead of the named one.
  const std::shared_ptr<Engine::Sprite>& TextureSprite() const { return textureSprite_; }
  void SetTextureSprite(std::shared_ptr<Engine::Sprite> sprite) { textureSprite_ = std::move(sprite); }

  // None when the parameter was never set.
  std::optional<float> GetMaterialFloat(const std::string& name) const;
  void SetMaterialFloat(const std::string& name, float value) { materialFloats_[name] = value; }

 private:
  std::string sprite_;
  std::shared_ptr<Engine::Sprite> textureSprite_;
  std::map<std::string, float> materialFloats_;
};

}  // namespace Engine::UI
