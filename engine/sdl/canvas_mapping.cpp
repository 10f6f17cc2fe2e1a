/*
 * Fits the reference canvas into an output with one scale and two offsets, worked out once in the
 * constructor and shared by the conversions both ways. Each conversion flips y, and rectangles go
 * through the point conversion before being rounded and clipped to the viewport.
 */
#include "engine/sdl/canvas_mapping.h"

#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {
namespace {

constexpr float kWidth = UI::Canvas::kReferenceWidth;
constexpr float kHeight = UI::Canvas::kReferenceHeight;

int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

CanvasMapping::CanvasMapping(int outputWidth, int outputHeight)
    : outputWidth_(std::max(1, outputWidth)), outputHeight_(std::max(1, outputHeight)) {
  // The smaller ratio lets the whole canvas fit. A 1080 by 2400 output gives min(1, 1.25) = 1, so
  // offsetX_ is 0 and offsetY_ is 240. Sizes clamped to at least 1 keep the scale above zero for
  // WindowToCanvas to divide by.
  scale_ = std::min(static_cast<float>(outputWidth_) / kWidth, static_cast<float>(outputHeight_) / kHeight);
  offsetX_ = (static_cast<float>(outputWidth_) - kWidth * scale_) / 2;
  offsetY_ = (static_cast<float>(outputHeight_) - kHeight * scale_) / 2;
  const int left = Round(offsetX_);
  const int top = Round(offsetY_);
  // Sizes are differences of rounded edges, so the far edges match those CanvasRectToWindow
  // rounds.
  viewport_ = {left, top, Round(offsetX_ + kWidth * scale_) - left, Round(offsetY_ + kHeight * scale_) - top};
}

SDL_FPoint CanvasMapping::CanvasToWindow(Vector2 canvas) const {
  return {offsetX_ + canvas.x * scale_, offsetY_ + (kHeight - canvas.y) * scale_};
}

Vector2 CanvasMapping::WindowToCanvas(SDL_FPoint window) const {
  return {(window.x - offsetX_) / scale_, kHeight - (window.y - offsetY_) / scale_};
}

SDL_Rect CanvasMapping::CanvasRectToWindow(const Rect& canvas) const {
  const SDL_FPoint topLeft = CanvasToWindow({canvas.XMin(), canvas.YMax()});
  const SDL_FPoint bottomRight = CanvasToWindow({canvas.XMax(), canvas.YMin()});
  const int left = std::max(Round(topLeft.x), viewport_.x);
  const int top = std::max(Round(topLeft.y), viewport_.y);
  const int right = std::min(Round(bottomRight.x), viewport_.x + viewport_.w);
  const int bottom = std::min(Round(bottomRight.y), viewport_.y + viewport_.h);
  // A rectangle outside the viewport ends up with right below left, which becomes a size of 0.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace Engine::Sdl
