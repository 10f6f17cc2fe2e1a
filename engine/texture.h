#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// Pixels in memory: RGBA, 8 bits a channel, rows from the top. Shared by the graphics that show
// it; the window uploads it again whenever its generation has changed. Main thread.
class Texture2D {
 public:
  // Transparent black pixels; sizes below 1 count as 1.
  Texture2D(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Grows with every change of the pixels.
  std::uint64_t Generation() const { return generation_; }

  // Replaces the pixels and the size; false (nothing changed) when rgba does not hold
  // width x height x 4 bytes or a size is below 1.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Every pixel the colour (RGBA bytes).
  void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

  // Decodes an image file's bytes (PNG, JPEG, ...) with the installed ImageDecoder into this
  // texture, which takes the image's size. False, logged, and the texture unchanged, when there
  // is no decoder or the bytes are not an image it reads.
  bool LoadImage(std::span<const std::uint8_t> bytes);

 private:
  int width_ = 1;
  int height_ = 1;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t generation_ = 1;
};

// A picture to show: a texture with the pivot it turns about ((0.5, 0.5): its centre).
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  float pivotX = 0.5f;
  float pivotY = 0.5f;
};

// Decoded image pixels.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Turns image file bytes into pixels. The desktop and headless runs install one over SDL2_image.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // None when the bytes are not an image this decoder reads; `error` then says why.
  virtual std::optional<DecodedImage> Decode(std::span<const std::uint8_t> bytes, std::string* error) = 0;

  static ImageDecoder* Current();
  // Installs a decoder (not owned); returns the previous one.
  static ImageDecoder* SetCurrent(ImageDecoder* decoder);
};

}  // namespace Engine
