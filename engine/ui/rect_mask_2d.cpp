/*
 * Turns a mask's padded rectangle into the axis-aligned world rectangle to clip to, and bumps the
 * shared hierarchy version whenever a mask is created or destroyed.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <limits>

namespace Engine::UI {

RectMask2D::RectMask2D() { RectTransform::MarkHierarchyChanged(); }

RectMask2D::~RectMask2D() { RectTransform::MarkHierarchyChanged(); }

Rect RectMask2D::ClipRect() const {
  // Of() adds a rect transform to a node that lacks one, so even this const query can change the
  // tree.
  const RectTransform* rect = RectTransform::Of(GetNode());
  if (rect == nullptr) return {};
  const Rect local = rect->GetRect();
  // Padding larger than the rectangle leaves an empty clip at the padded edge.
  const float width = std::max(0.0f, local.width - padding_.x - padding_.z);
  const float height = std::max(0.0f, local.height - padding_.y - padding_.w);
  const Rect padded{local.x + padding_.x, local.y + padding_.y, width, height};
  // A rotated rectangle can have its extremes at any corner, so two opposite corners would not do.
  const Vector2 corners[4] = {
      rect->LocalToWorld({padded.XMin(), padded.YMin()}), rect->LocalToWorld({padded.XMin(), padded.YMax()}),
      rect->LocalToWorld({padded.XMax(), padded.YMax()}), rect->LocalToWorld({padded.XMax(), padded.YMin()})};
  return BoundsOf(corners, 4);
}

}  // namespace Engine::UI
