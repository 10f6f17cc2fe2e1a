#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <array>
#include <cstdint>

namespace Engine {
class Node;
}

namespace Engine::UI {

// The layout rectangle of a UI node, as rect transforms work in the original engine: the anchors
// (fractions of the parent's rectangle) give a reference rectangle; the anchored position moves
// the pivot from the anchors' reference point; the size delta is what the rectangle adds to the
// anchors' span. Local rotation (Euler degrees; only z turns a rectangle on the screen) and local
// scale apply about the pivot.
//
// World units are the reference canvas's pixels (1080 by 1920), y up, origin at the bottom-left.
// The parent rectangle of a node is its nearest ancestor's rect transform; a node with a Canvas
// and no ancestor rectangle fills the screen, whatever its own fields say (its world rotation is
// none, its world scale 1, its z 0; only its pivot says where its position is). A node without any
// ancestor rectangle and without a Canvas uses the screen as its parent rectangle. Nodes without
// a rect transform in between are passed over.
//
// World values are cached and recomputed lazily after any rect transform, hierarchy or activity
// change in the scene, so asking for them repeatedly on a still tree costs little.
class RectTransform final : public Component {
 public:
  // The node's rect transform, added when it has none; null for a null node.
  static RectTransform* Of(Node* node);

  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 value);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);
  // The local z offset of the pivot (kept for world positions; it does not move the rectangle).
  float LocalZ() const { return localZ_; }
  void SetLocalZ(float z);
  Vector3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  // All five layout fields at once (prefabs).
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta);

  // Anchor presets: the layouts screens use most, each in one call. The points are fractions of
  // the parent's rectangle (and of the own rectangle for a pivot).
  static constexpr Vector2 kCenter{0.5f, 0.5f};
  static constexpr Vector2 kTopCenter{0.5f, 1};
  static constexpr Vector2 kBottomCenter{0.5f, 0};
  static constexpr Vector2 kMiddleLeft{0, 0.5f};
  static constexpr Vector2 kTopRight{1, 1};
  // Covers the parent exactly: anchors (0, 0) to (1, 1), pivot at the centre, no offset, no size
  // delta.
  void StretchToParent();
  // Covers the parent, moved by offset and grown by sizeDelta (negative: an inset).
  void StretchToParent(Vector2 offset, Vector2 sizeDelta);
  // Both anchors at one point of the parent and the pivot at the same point of the rectangle: the
  // rectangle of that size sits offset from the point (AnchorAt(kTopCenter, ...) hangs it from the
  // parent's top edge).
  void AnchorAt(Vector2 point, Vector2 offset, Vector2 size);
  // The same with a pivot of its own.
  void AnchorAt(Vector2 point, Vector2 pivot, Vector2 offset, Vector2 size);

  // The rectangle in its own space, relative to the pivot (x, y: the bottom-left corner).
  Rect GetRect() const;
  // The world position of the pivot (z: the sum of the local z offsets).
  Vector3 Position() const;
  // Moves the rectangle (through its anchored position and local z) so that its pivot lands on
  // the world point.
  void SetPosition(Vector3 world);
  // World Euler angles: the local ones summed up the tree.
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 worldDegrees);
  // The product of the local scales up the tree.
  Vector3 LossyScale() const;

  // Bottom-left, top-left, top-right, bottom-right, in world units.
  std::array<Vector2, 4> WorldCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect WorldRect() const;
  // Whether a world point lies inside the (possibly rotated and scaled) rectangle.
  bool ContainsWorldPoint(Vector2 world) const;
  // Between world units and this rectangle's own space (relative to the pivot); a degenerate
  // scale of 0 maps every world point to the pivot.
  Vector2 WorldToLocal(Vector2 world) const;
  Vector2 LocalToWorld(Vector2 local) const;

  // The nearest ancestor's rect transform, or null.
  RectTransform* ParentRect() const;

  // Bumped by every change that can move a rectangle on the screen (fields, re-parenting,
  // activity); caches compare against it.
  static std::uint64_t LayoutVersion();
  static void MarkLayoutChanged();
  // Bumped by every change of the tree's shape that hit testing depends on: re-parenting, sibling
  // order, activity, and UI components (rect transforms, graphics, canvases, groups, raycasters,
  // masks) coming or going. A hierarchy change is a layout change too.
  static std::uint64_t HierarchyVersion();
  static void MarkHierarchyChanged();
  // Changes whenever this rectangle's world values change (and only then), so a cache of
  // derived values can tell whether it is still good.
  std::uint64_t WorldStamp() const;

  RectTransform();
  ~RectTransform() override;

 private:
  struct WorldCache {
    std::array<float, 6> matrix{1, 0, 0, 1, 0, 0};   // a b c d e f: world = (a x + c y + e, b x + d y + f)
    std::array<float, 6> inverse{1, 0, 0, 1, 0, 0};  // world to local; all zero when degenerate
    bool degenerate = false;
    Rect localRect{};
    float z = 0;
    Vector3 euler{};
    Vector3 scale{1, 1, 1};
    std::uint64_t stamp = 0;
  };
  // Where the anchors put this rectangle inside a parent rectangle (in the parent's space).
  struct Placement {
    Vector2 size;
    Vector2 anchorReference;
  };
  const WorldCache& World() const;
  // A field changed: this rectangle (and what hangs below it) moves.
  void Touch();
  Placement PlaceIn(const Rect& parentRect) const;
  // The parent's world values (the screen when there is no parent rectangle).
  const WorldCache& ParentWorld() const;
  void RefreshHierarchyCache() const;
  bool FillsScreen() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  // Filled on demand; see World().
  mutable WorldCache world_;
  // The layout version the cache was last checked at; it is recomputed only when this
  // rectangle's fields, its parent's world values or the hierarchy changed since.
  mutable std::uint64_t cachedVersion_ = 0;
  mutable bool fieldsChanged_ = true;
  mutable std::uint64_t parentStamp_ = 0;
  mutable std::uint64_t worldHierarchyVersion_ = 0;
  mutable RectTransform* parentRect_ = nullptr;
  mutable bool fillsScreen_ = false;
  mutable std::uint64_t cachedHierarchyVersion_ = 0;
};

}  // namespace Engine::UI
