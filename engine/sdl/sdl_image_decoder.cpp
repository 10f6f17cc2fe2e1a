/*
 * Decodes an image held in memory into tightly packed RGBA rows, by way of a loaded surface and a
 * second one converted to a fixed format. Each failing step returns an empty result and, if the
 * caller passed an error string, writes the reason there.
 */
#include "engine/sdl/sdl_image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace Engine::Sdl {

std::optional<DecodedImage> SdlImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::optional<DecodedImage>();
  };
  if (bytes.empty()) return fail("no bytes");
  // SDL takes the size as an int, so a larger one would not survive the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("too many bytes");
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr) return fail(SDL_GetError());
  // The stream reads the caller's bytes in place, and this call closes it on failure as well as
  // success.
  SDL_Surface* loaded = IMG_Load_RW(source, /*freesrc=*/1);
  if (loaded == nullptr) return fail(IMG_GetError());
  // RGBA bytes in memory order, whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check, so both outcomes release it.
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return fail(SDL_GetError());
  DecodedImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4u;
  image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may include padding after the pixels.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * static_cast<std::size_t>(y),
                row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace Engine::Sdl
