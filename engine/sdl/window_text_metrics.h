#pragma once

#include "engine/ui/text_metrics.h"

namespace Engine::Sdl {

class CanvasMapping;
class TextCache;

// The window's text metrics: widths and line spacing from the window's font, at the pixel size a
// label is drawn in (the font size times the canvas mapping's scale), given back in canvas units.
// Where the font cannot be opened at that size it falls back to the headless rule.
class WindowTextMetrics final : public UI::TextMetrics {
 public:
  // Both observed: they outlive the metrics.
  WindowTextMetrics(TextCache& cache, const CanvasMapping& mapping) : cache_(cache), mapping_(mapping) {}

  float Width(std::string_view text, float fontSize) const override;
  float LineHeight(float fontSize) const override;
  // The pixel size a label of that font size is drawn in.
  int PixelSize(float fontSize) const;

 private:
  TextCache& cache_;
  const CanvasMapping& mapping_;
};

}  // namespace Engine::Sdl
