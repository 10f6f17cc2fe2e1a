/*
 * Flattens the active node tree into draw items sorted from bottom to top. Build starts a
 * depth-first walk in which Collect folds a node's canvases, masks and groups into the shared
 * Context, then emits the node's own items, then visits its children. Each Collect call leaves the
 * Context as it found it, so siblings do not affect each other. DrawingSortingOrder supplies the
 * sort key and also ranks hits, so drawing and hit testing follow one rule.
 */
#include "engine/ui/draw_list.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeletal_graphic.h"
#include "engine/ui/text.h"

#include <algorithm>

namespace Engine::UI {
namespace {

// No rectangle yet means unclipped, so b is taken whole. Disjoint inputs give a zero size, not a
// negative one: x 0..10 with 20..30 gives xMin 20, xMax 10 and width 0, which Collect reads as
// nothing left to show.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float xMin = std::max(a->XMin(), b.XMin());
  const float yMin = std::max(a->YMin(), b.YMin());
  const float xMax = std::min(a->XMax(), b.XMax());
  const float yMax = std::min(a->YMax(), b.YMax());
  return Rect{xMin, yMin, std::max(0.0f, xMax - xMin), std::max(0.0f, yMax - yMin)};
}

}  // namespace

int DrawingSortingOrder(const Canvas* const* canvasesNearestFirst, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Canvas* canvas = canvasesNearestFirst[i];
    // The last entry is the top-level canvas, whose order counts even without the override. Orders
    // 5, 3, 1 with only the second overriding give 3; with none overriding they give 1.
    if (canvas->OverrideSorting() || i + 1 == count) return canvas->SortingOrder();
  }
  return 0;
}

struct DrawList::Context {
  // Farthest first, as the walk goes down.
  std::vector<const Canvas*> canvases;
  std::optional<Rect> clip;
  // The canvas groups' alpha product down to here (for what has no colour of its own).
  float groupAlpha = 1;
};

DrawList DrawList::Build(Node& root) {
  DrawList list;
  Context context;
  list.Collect(root, context);
  // Scene order is the walk's order; the sort keeps it among equal sorting orders.
  std::vector<std::size_t> index(list.items_.size());
  // Sorting indices lets each item, with its strings and shared pointers, be moved just once,
  // straight to its final place.
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(), [&list](std::size_t a, std::size_t b) {
    return list.items_[a].sortingOrder < list.items_[b].sortingOrder;
  });
  std::vector<DrawItem> sorted;
  sorted.reserve(index.size());
  for (std::size_t i : index) sorted.push_back(std::move(list.items_[i]));
  list.items_ = std::move(sorted);
  return list;
}

void DrawList::Collect(Node& node, Context& context) {
  if (!node.ActiveInHierarchy()) return;
  const std::size_t outerCanvases = context.canvases.size();
  const std::optional<Rect> outerClip = context.clip;
  const float outerAlpha = context.groupAlpha;

  float groupProduct = 1;
  bool ignoreParents = false;
  // A full pass before any item is made, so a mask, canvas or group also governs graphics listed
  // before it on the same node.
  for (const auto& c : node.Components()) {
    const Component* component = c.get();
    if (const auto* canvas = dynamic_cast<const Canvas*>(component)) context.canvases.push_back(canvas);
    if (const auto* mask = dynamic_cast<const RectMask2D*>(component); mask != nullptr && mask->IsActiveAndEnabled()) {
      context.clip = Intersect(context.clip, mask->ClipRect());
    }
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component); group != nullptr && group->Enabled()) {
      groupProduct *= group->Alpha();
      ignoreParents = ignoreParents || group->IgnoreParentGroups();
    }
  }
  // An outer 0.5 with a group alpha of 0.4 gives 0.2, or 0.4 when a group here ignores its
  // parents.
  context.groupAlpha = (ignoreParents ? 1.0f : outerAlpha) * groupProduct;

  // A mask that leaves nothing hides the whole subtree.
  const bool clippedAway = context.clip && (context.clip->width <= 0 || context.clip->height <= 0);
  if (!clippedAway) {
    std::optional<int> sortingOrder;
    for (const auto& c : node.Components()) {
      Component* component = c.get();
      if (!component->Enabled()) continue;
      DrawItem item;
      if (auto* image = dynamic_cast<Image*>(component)) {
        item.kind = DrawKind::Image;
        item.sprite = image->Sprite();
        item.fillAmount = image->GetMaterialFloat(kFillAmount);
        if (const auto& sprite = image->TextureSprite()) item.texture = sprite->texture;
      } else if (auto* raw = dynamic_cast<RawImage*>(component)) {
        if (raw->Texture() == nullptr) continue;
        item.kind = DrawKind::Image;
        item.texture = raw->Texture();
      } else if (auto* text = dynamic_cast<Text*>(component)) {
        if (text->PlainText().empty()) continue;
        item.kind = DrawKind::Text;
        item.text = text->PlainText();
        item.fontSize = text->FontSize();
        item.richText = text->Rich();
      } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(component)) {
        if (!emitter->IsPlaying()) continue;
        item.kind = DrawKind::Particles;
        item.sprite = emitter->Sprite();
      } else if (auto* skeleton = dynamic_cast<SkeletalGraphic*>(component)) {
        item.kind = DrawKind::Skeleton;
        item.text = skeleton->Current(0).clipName;
        item.skin = skeleton->Skin();
      } else {
        continue;
      }
      if (const auto* graphic = dynamic_cast<const Graphic*>(component)) {
        item.color = graphic->GetColor();
        item.color.a = graphic->EffectiveAlpha();
      } else {
        item.color = Color{1, 1, 1, context.groupAlpha};
      }
      if (item.color.a <= 0) continue;
      const RectTransform* rect = RectTransform::Of(&node);
      item.node = &node;
      item.corners = rect->WorldCorners();
      const Rect own = rect->GetRect();
      item.size = {own.width, own.height};
      item.clip = context.clip;
      // Worked out for the node's first visible item and reused for the others, since they share
      // the same canvases.
      if (!sortingOrder) {
        // Nearest first, as the sorting rule reads them.
        const std::vector<const Canvas*> nearest(context.canvases.rbegin(), context.canvases.rend());
        sortingOrder = DrawingSortingOrder(nearest.data(), nearest.size());
      }
      item.sortingOrder = *sortingOrder;
      items_.push_back(std::move(item));
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), context);
  }

  // Undoes this node's changes for its siblings; the early return above comes before any change
  // and needs no undo.
  context.canvases.resize(outerCanvases);
  context.clip = outerClip;
  context.groupAlpha = outerAlpha;
}

}  // namespace Engine::UI
