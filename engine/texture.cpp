/*
 * Holds RGBA pixels in memory and replaces them whole, from a ready buffer or from image bytes.
 * LoadImage passes the bytes to the installed decoder and its result to SetPixels, which checks
 * the size before it touches any member. SetPixels and Fill both raise the generation.
 */
#include "engine/texture.h"

#include "engine/log.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

// Not owned: whoever installs a decoder keeps it alive until another one or null replaces it.
ImageDecoder* currentDecoder = nullptr;

}  // namespace

// The sizes are declared before pixels_, so the buffer is made from the clamped values: 0 x 5
// becomes 1 x 5, 20 bytes.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0) {}

bool Texture2D::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (width < 1 || height < 1) return false;
  // Widened before multiplying, so a large image does not overflow int.
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++generation_;
  return true;
}

void Texture2D::Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
  ++generation_;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  ImageDecoder* decoder = ImageDecoder::Current();
  if (decoder == nullptr) {
    Log::Error("Texture2D::LoadImage() --> there is no image decoder");
    return false;
  }
  std::string error;
  std::optional<DecodedImage> image = decoder->Decode(bytes, &error);
  if (!image.has_value() || !SetPixels(image->width, image->height, std::move(image->rgba))) {
    Log::Error("Texture2D::LoadImage() --> the bytes are not a readable image: {}", error.empty() ? "bad size" : error);
    return false;
  }
  return true;
}

ImageDecoder* ImageDecoder::Current() { return currentDecoder; }

ImageDecoder* ImageDecoder::SetCurrent(ImageDecoder* decoder) { return std::exchange(currentDecoder, decoder); }

}  // namespace Engine
