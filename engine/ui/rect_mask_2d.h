#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace Engine::UI {

// Clips the subtree below it (drawing and hits) to its own rectangle, shrunk by the padding.
class RectMask2D final : public Component {
 public:
  // Hit testing keeps the masks above each graphic; these tell it when they change.
  RectMask2D();
  ~RectMask2D() override;

  // Left, bottom, right, top insets, in the rectangle's own units.
  Vector4 Padding() const { return padding_; }
  void SetPadding(Vector4 padding) { padding_ = padding; }
  // Edge softness in pixels, horizontal and vertical.
  Vector2Int Softness() const { return softness_; }
  void SetSoftness(Vector2Int softness) { softness_ = softness; }

  // The clip rectangle in world units (the axis-aligned bounds of the padded rectangle).
  Rect ClipRect() const;

 private:
  Vector4 padding_{};
  Vector2Int softness_{};
};

}  // namespace Engine::UI
