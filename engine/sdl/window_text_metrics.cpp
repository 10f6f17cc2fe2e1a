/*
 * Measures text with the font of the size a label is drawn in: the font size becomes whole pixels,
 * the cached font of that size is measured, and the result is divided by the scale.
 */
#include "engine/sdl/window_text_metrics.h"

#include "engine/sdl/canvas_mapping.h"
#include "engine/sdl/text_cache.h"

#include <SDL_ttf.h>

#include <cmath>
#include <string>

namespace Engine::Sdl {

// Rounded to whole pixels: size 13 at scale 1.25 is 16.25, so 16.
int WindowTextMetrics::PixelSize(float fontSize) const {
  return static_cast<int>(std::lround(fontSize * mapping_.Scale()));
}

float WindowTextMetrics::Width(std::string_view text, float fontSize) const {
  const int pixelSize = PixelSize(fontSize);
  // The scale check also protects the division at the end.
  TTF_Font* font = pixelSize > 0 && mapping_.Scale() > 0 ? cache_.FontOf(pixelSize) : nullptr;
  if (font == nullptr) return TextMetrics::Width(text, fontSize);
  if (text.empty()) return 0;
  int width = 0;
  // The copy supplies the terminating null that a string_view need not have.
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, nullptr) != 0) return TextMetrics::Width(text, fontSize);
  return static_cast<float>(width) / mapping_.Scale();
}

float WindowTextMetrics::LineHeight(float fontSize) const {
  const int pixelSize = PixelSize(fontSize);
  TTF_Font* font = pixelSize > 0 && mapping_.Scale() > 0 ? cache_.FontOf(pixelSize) : nullptr;
  if (font == nullptr) return TextMetrics::LineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(font)) / mapping_.Scale();
}

}  // namespace Engine::Sdl
