#pragma once

#include "engine/math.h"

#include <SDL.h>

namespace Engine::Sdl {

// Where the reference canvas (1080 by 1920 world units, y up) sits in a window's output: scaled
// uniformly to fit, centred, with bars on the two sides it does not fill. Window pixels have
// their origin at the top-left and y down.
class CanvasMapping {
 public:
  CanvasMapping() : CanvasMapping(1, 1) {}
  CanvasMapping(int outputWidth, int outputHeight);

  int OutputWidth() const { return outputWidth_; }
  int OutputHeight() const { return outputHeight_; }
  // Window pixels per world unit.
  float Scale() const { return scale_; }
  // The canvas's area in window pixels (edges rounded to whole pixels).
  SDL_Rect Viewport() const { return viewport_; }

  SDL_FPoint CanvasToWindow(Vector2 canvas) const;
  Vector2 WindowToCanvas(SDL_FPoint window) const;
  // The window pixels of an axis-aligned canvas rectangle (edges rounded like the viewport's),
  // cut to the viewport; empty (w or h 0) when nothing is left.
  SDL_Rect CanvasRectToWindow(const Rect& canvas) const;

  bool operator==(const CanvasMapping& other) const {
    return outputWidth_ == other.outputWidth_ && outputHeight_ == other.outputHeight_;
  }

 private:
  int outputWidth_;
  int outputHeight_;
  float scale_;
  float offsetX_;
  float offsetY_;
  SDL_Rect viewport_;
};

}  // namespace Engine::Sdl
