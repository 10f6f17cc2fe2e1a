#pragma once

#include "engine/texture.h"

namespace Engine::Sdl {

// Image bytes to pixels with SDL2_image (PNG and JPEG among others). Needs no window: headless
// runs install it too.
class SdlImageDecoder final : public ImageDecoder {
 public:
  std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error) override;
};

}  // namespace Engine::Sdl
