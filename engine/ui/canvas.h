#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace Engine::UI {

// The root of a UI tree drawn over the screen. A top-level canvas fills the screen; canvases are
// drawn (and hit) in ascending sorting order, ties in scene order. A canvas below another one is
// part of its parent's drawing order unless it overrides the sorting.
class Canvas final : public Component {
 public:
  // Canvases decide which rectangles fill the screen and the hit order; these tell the caches.
  Canvas();
  ~Canvas() override;

  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  // The screen in world units: the reference canvas.
  static Rect ScreenRect() { return {0, 0, kReferenceWidth, kReferenceHeight}; }

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
};

}  // namespace Engine::UI
