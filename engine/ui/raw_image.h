#pragma once

#include "engine/texture.h"
#include "engine/ui/graphic.h"

#include <memory>
#include <utility>

namespace Engine::UI {

// A graphic that shows a texture as it is (a video's picture, a downloaded image), tinted by its
// colour; nothing while it has no texture.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace Engine::UI
