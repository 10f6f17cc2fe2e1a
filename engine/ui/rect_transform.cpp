/*
 * Works out where UI rectangles land in the world from their anchors, pivot, offsets, rotation and
 * scale. Setters store fields and bump a global layout version; nothing is computed until a query
 * reaches World(). That call brings the parent up to date first, then recomputes only if this
 * rectangle's fields, its parent's stamp or the hierarchy changed. The counters and the mutable
 * caches have no locking, so even const queries must not run at the same time as each other or as
 * a change.
 */
#include "engine/ui/rect_transform.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Engine::UI {
namespace {

// Start above every cache's initial 0, so a fresh cache is always stale.
std::uint64_t g_layoutVersion = 1;
std::uint64_t g_hierarchyVersion = 1;
// Incremented before use, so a computed cache never carries stamp 0, the value that stands for
// having no parent rectangle.
std::uint64_t g_worldStamp = 0;

using Matrix = std::array<float, 6>;

constexpr Matrix kIdentity{1, 0, 0, 1, 0, 0};

Matrix Multiply(const Matrix& p, const Matrix& q) {
  // (p * q)(v) = p(q(v))
  return {p[0] * q[0] + p[2] * q[1],        p[1] * q[0] + p[3] * q[1],        p[0] * q[2] + p[2] * q[3],
          p[1] * q[2] + p[3] * q[3],        p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]};
}

Vector2 Apply(const Matrix& m, Vector2 v) { return {m[0] * v.x + m[2] * v.y + m[4], m[1] * v.x + m[3] * v.y + m[5]}; }

// The inverse, or none for a degenerate (zero-area) mapping.
bool Invert(const Matrix& m, Matrix& out) {
  // Scales of 2 and 3 without rotation give 6; a scale of 0 on x or y gives 0.
  const float det = m[0] * m[3] - m[1] * m[2];
  // On failure out keeps its old value, so the caller has to fill it in.
  if (det == 0 || !std::isfinite(det)) return false;
  const float a = m[3] / det;
  const float b = -m[1] / det;
  const float c = -m[2] / det;
  const float d = m[0] / det;
  // The last two entries undo the translation. With scale 2 and an x offset of 10, a is 0.5 and
  // the new offset is -5, so world x 10 maps back to local 0.
  out = {a, b, c, d, -(a * m[4] + c * m[5]), -(b * m[4] + d * m[5])};
  return true;
}

// Exact values for quarter turns, so a rectangle turned by 90 degrees stays on whole units.
void SinCos(float degrees, float& s, float& c) {
  const float turns = degrees / 90.0f;
  // The bound keeps the cast below in range and sends an infinite angle to the general path.
  if (turns == std::floor(turns) && std::abs(turns) < 1e6f) {
    static constexpr float kSin[4] = {0, 1, 0, -1};
    static constexpr float kCos[4] = {1, 0, -1, 0};
    const auto quarter = static_cast<long long>(turns);
    // A remainder takes the sign of its dividend, so 4 is added before the second one. For -90
    // degrees the quarter is -1 and the index 3, giving sine -1 and cosine 0.
    const auto index = static_cast<std::size_t>(((quarter % 4) + 4) % 4);
    s = kSin[index];
    c = kCos[index];
    return;
  }
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  s = static_cast<float>(std::sin(radians));
  c = static_cast<float>(std::cos(radians));
}

// Asks the canvas once, on first use, and keeps the answer; layout relies on the screen rectangle
// staying the same from then on.
const Rect& ScreenRect() {
  static const Rect screen = Canvas::ScreenRect();
  return screen;
}

}  // namespace

// A new rectangle may become the nearest ancestor of nodes below it, so cached parents have to be
// looked up again.
RectTransform::RectTransform() { MarkHierarchyChanged(); }

// Rectangles below may still hold this one in parentRect_. The new version makes them search again
// before they follow that pointer.
RectTransform::~RectTransform() { MarkHierarchyChanged(); }

RectTransform* RectTransform::Of(Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* existing = node->GetComponent<RectTransform>()) return existing;
  return node->AddComponent<RectTransform>();
}

std::uint64_t RectTransform::LayoutVersion() { return g_layoutVersion; }
void RectTransform::MarkLayoutChanged() { ++g_layoutVersion; }
void RectTransform::Touch() {
  // The version bump alone only makes World() check again; this flag is what makes it recompute
  // this rectangle.
  fieldsChanged_ = true;
  MarkLayoutChanged();
}
std::uint64_t RectTransform::HierarchyVersion() { return g_hierarchyVersion; }
void RectTransform::MarkHierarchyChanged() {
  ++g_hierarchyVersion;
  // World() returns early while the layout version stands still, so without this a re-parented
  // rectangle would keep its old world values.
  ++g_layoutVersion;
}

void RectTransform::SetAnchorMin(Vector2 value) {
  anchorMin_ = value;
  Touch();
}
void RectTransform::SetAnchorMax(Vector2 value) {
  anchorMax_ = value;
  Touch();
}
void RectTransform::SetPivot(Vector2 value) {
  pivot_ = value;
  Touch();
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchoredPosition_ = value;
  Touch();
}
void RectTransform::SetSizeDelta(Vector2 value) {
  sizeDelta_ = value;
  Touch();
}
void RectTransform::SetLocalZ(float z) {
  localZ_ = z;
  Touch();
}
void RectTransform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler_ = degrees;
  Touch();
}
void RectTransform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  Touch();
}

// Writes all five fields with a single version bump. Rotation, scale and local z keep their
// values.
void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  Touch();
}

void RectTransform::StretchToParent() { StretchToParent({0, 0}, {0, 0}); }

void RectTransform::StretchToParent(Vector2 offset, Vector2 sizeDelta) {
  Set({0, 0}, {1, 1}, kCenter, offset, sizeDelta);
}

// For example, point (1, 1), offset (-20, -20) and size (100, 50) in a 1080 by 1920 parent put the
// top-right corner at (1060, 1900), measured from the parent's bottom-left, and the bottom-left
// corner at (960, 1850).
void RectTransform::AnchorAt(Vector2 point, Vector2 offset, Vector2 size) { Set(point, point, point, offset, size); }

void RectTransform::AnchorAt(Vector2 point, Vector2 pivot, Vector2 offset, Vector2 size) {
  Set(point, point, pivot, offset, size);
}

void RectTransform::RefreshHierarchyCache() const {
  if (cachedHierarchyVersion_ == g_hierarchyVersion) return;
  parentRect_ = nullptr;
  const Node* node = GetNode();
  for (const Node* n = node != nullptr ? node->Parent() : nullptr; n != nullptr; n = n->Parent()) {
    if (auto* rect = n->GetComponent<RectTransform>()) {
      parentRect_ = rect;
      break;
    }
  }
  // Depends on the search above being finished: a canvas below another rectangle is placed by its
  // anchors like any other node.
  fillsScreen_ = parentRect_ == nullptr && node != nullptr && node->GetComponent<Canvas>() != nullptr;
  cachedHierarchyVersion_ = g_hierarchyVersion;
}

RectTransform* RectTransform::ParentRect() const {
  RefreshHierarchyCache();
  return parentRect_;
}

bool RectTransform::FillsScreen() const {
  RefreshHierarchyCache();
  return fillsScreen_;
}

const RectTransform::WorldCache& RectTransform::ParentWorld() const {
  // The screen: a rectangle at the origin, seen through the identity.
  static const WorldCache screen{kIdentity, kIdentity, false, ScreenRect(), 0, {}, {1, 1, 1}};
  const RectTransform* parent = ParentRect();
  return parent != nullptr ? parent->World() : screen;
}

// Anchors (0, 0) to (1, 1) with size delta (-40, -40) in a 1080 by 1920 parent give a size of 1040
// by 1880. When both anchors are the same point their span is zero, so the size delta is the whole
// size and the pivot no longer affects the reference point.
RectTransform::Placement RectTransform::PlaceIn(const Rect& parentRect) const {
  const Vector2 parentMin{parentRect.x, parentRect.y};
  const Vector2 parentSize{parentRect.width, parentRect.height};
  const Vector2 anchorMinAt = parentMin + Vector2::Scale(anchorMin_, parentSize);
  const Vector2 anchorMaxAt = parentMin + Vector2::Scale(anchorMax_, parentSize);
  Placement placement;
  placement.size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
  placement.anchorReference = anchorMinAt + Vector2::Scale(anchorMaxAt - anchorMinAt, pivot_);
  return placement;
}

const RectTransform::WorldCache& RectTransform::World() const {
  // Nothing has changed in any rectangle since the last check, so the parents need not be visited.
  if (cachedVersion_ == g_layoutVersion) return world_;
  // Something moved somewhere: recompute only when it was this rectangle or one above it.
  const RectTransform* parentRect = ParentRect();
  // This recursion refreshes the chain of ancestors from the top down, so a move anywhere above
  // arrives here as a new parent stamp.
  const std::uint64_t parentStamp = parentRect != nullptr ? parentRect->World().stamp : 0;
  if (!fieldsChanged_ && parentStamp == parentStamp_ && worldHierarchyVersion_ == g_hierarchyVersion) {
    // The change was elsewhere; noting the version lets the next call return at once.
    cachedVersion_ = g_layoutVersion;
    return world_;
  }
  WorldCache next;
  if (FillsScreen()) {
    // A top-level canvas covers the screen whatever its own fields say.
    const Rect& screen = ScreenRect();
    const Vector2 size{screen.width, screen.height};
    // With a centred pivot on a 1080 by 1920 screen at the origin, the pivot is at (540, 960) and
    // the local rectangle starts at (-540, -960), so the corners meet the screen's edges.
    const Vector2 pivotAt = Vector2{screen.x, screen.y} + Vector2::Scale(pivot_, size);
    next.matrix = {1, 0, 0, 1, pivotAt.x, pivotAt.y};
    next.localRect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  } else {
    const WorldCache& parent = ParentWorld();
    const Placement placement = PlaceIn(parent.localRect);
    const Vector2 localPosition = placement.anchorReference + anchoredPosition_;
    float s = 0;
    float c = 1;
    SinCos(localEuler_.z, s, c);
    // Scales first, then rotates, then moves to the pivot's place in the parent. With a quarter
    // turn and scale (2, 3), local (1, 0) becomes (0, 2) and (0, 1) becomes (-3, 0), before the
    // move.
    const Matrix local{c * localScale_.x, s * localScale_.x, -s * localScale_.y, c * localScale_.y,
                       localPosition.x,   localPosition.y};
    next.matrix = Multiply(parent.matrix, local);
    next.localRect = {-pivot_.x * placement.size.x, -pivot_.y * placement.size.y, placement.size.x,
                      placement.size.y};
    next.z = parent.z + localZ_;
    next.euler = parent.euler + localEuler_;
    next.scale = Vector3::Scale(parent.scale, localScale_);
  }
  next.degenerate = !Invert(next.matrix, next.inverse);
  // The failed Invert() left the identity here; zeros send every world point to the pivot instead.
  if (next.degenerate) next.inverse = {0, 0, 0, 0, 0, 0};
  // Children compare this stamp with the one they saved, so a new one makes them recompute in
  // turn.
  next.stamp = ++g_worldStamp;
  world_ = next;
  fieldsChanged_ = false;
  parentStamp_ = parentStamp;
  worldHierarchyVersion_ = g_hierarchyVersion;
  cachedVersion_ = g_layoutVersion;
  return world_;
}

std::uint64_t RectTransform::WorldStamp() const { return World().stamp;
}

Rect RectTransform::GetRect() const { return World().localRect; }

Vector3 RectTransform::Position() const {
  const WorldCache& world = World();
  return {world.matrix[4], world.matrix[5], world.z};
}

void RectTransform::SetPosition(Vector3 world) {
  // World() ignores the anchored position and local z of such a rectangle, so storing them would
  // move nothing.
  if (FillsScreen()) {
    Log::Warning("RectTransform::SetPosition() --> '{}' fills the screen and cannot move", GetNode()->Path());
    return;
  }
  const WorldCache& parent = ParentWorld();
  // The parent's inverse is all zeros here, so no local point could be worked out from the world
  // one.
  if (parent.degenerate) {
    Log::Warning("RectTransform::SetPosition() --> the parent of '{}' has a scale of 0", GetNode()->Path());
    return;
  }
  const Vector2 local = Apply(parent.inverse, world.XY());
  const Placement placement = PlaceIn(parent.localRect);
  // Solves World()'s sum of anchor reference and anchored position for the latter. With the
  // reference at (0, 960) and the target at (30, 900) in the parent's space, it becomes (30, -60).
  anchoredPosition_ = local - placement.anchorReference;
  localZ_ = world.z - parent.z;
  Touch();
}

Vector3 RectTransform::EulerAngles() const { return World().euler; }

// Reverses the per-axis sum World() makes, without wrapping angles. A rectangle that fills the
// screen stores the result, but its world angles stay zero.
void RectTransform::SetEulerAngles(Vector3 worldDegrees) {
  SetLocalEulerAngles(worldDegrees - ParentWorld().euler);
}

Vector3 RectTransform::LossyScale() const { return World().scale; }

std::array<Vector2, 4> RectTransform::WorldCorners() const {
  const WorldCache& world = World();
  const Rect& r = world.localRect;
  return {Apply(world.matrix, {r.XMin(), r.YMin()}), Apply(world.matrix, {r.XMin(), r.YMax()}),
          Apply(world.matrix, {r.XMax(), r.YMax()}), Apply(world.matrix, {r.XMax(), r.YMin()})};
}

Rect RectTransform::WorldRect() const {
  const auto corners = WorldCorners();
  return BoundsOf(corners.data(), corners.size());
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  const WorldCache& cache = World();
  // A rectangle squashed to a line or a point covers nothing.
  if (cache.degenerate) return false;
  // Moving the point into local space, rather than the rectangle into the world, keeps this a
  // plain rectangle test under any rotation.
  return cache.localRect.Contains(Apply(cache.inverse, world));
}

Vector2 RectTransform::WorldToLocal(Vector2 world) const { return Apply(World().inverse, world); }

Vector2 RectTransform::LocalToWorld(Vector2 local) const { return Apply(World().matrix, local); }

}  // namespace Engine::UI
