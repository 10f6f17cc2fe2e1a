#pragma once

#include "engine/math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Node;
class Texture2D;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class RichText;

// The sorting order that places a drawn (or hit) thing among the others: the order of the nearest
// canvas above it that overrides the sorting, else that of its top-level canvas (the farthest);
// 0 without any canvas. The canvases are given nearest first. Things draw in ascending sorting
// order, ties in scene order (later children on top); hit testing takes them in the reverse.
int DrawingSortingOrder(const Canvas* const* canvasesNearestFirst, std::size_t count);

enum class DrawKind : std::uint8_t { Image, Text, Particles, Skeleton };

// One thing to draw, in world units (the reference canvas, y up).
struct DrawItem {
  DrawKind kind = DrawKind::Image;
  // Valid while the frame the list was built for lasts.
  Node* node = nullptr;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> corners{};
  // The rectangle's own size, before the scale of its node and its parents.
  Vector2 size{};
  // Alpha folds in the canvas groups above.
  Color color{};
  // Image and particle emitter: the sprite's resource name (empty: a plain colour).
  std::string sprite;
  // Image: pixels made at run time (a raw image's texture, an image's texture sprite), shown
  // instead of the named sprite.
  std::shared_ptr<Texture2D> texture;
  // Text: the label (without its tags) and its size in reference pixels. Skeleton: the clip of
  // its first track.
  std::string text;
  float fontSize = 0;
  // Text: the label's tags when it has any (valid while the frame lasts), else null.
  const RichText* richText = nullptr;
  // Skeleton: the skin it is dressed in (empty before any).
  std::string skin;
  // The intersection of every rect mask above (the node's own included), or none.
  std::optional<Rect> clip;
  // Image: the "_FillAmount" material value when set (a radial fill from the top, clockwise).
  std::optional<float> fillAmount;
  int sortingOrder = 0;
};

// What a frame shows, bottom first: every active node's enabled image, raw image with a texture
// (as an image), text label, playing particle emitter and skeletal graphic, in the drawing order of DrawingSortingOrder. Items that
// cannot show (alpha 0, or a mask that leaves nothing) are left out.
class DrawList {
 public:
  static constexpr const char* kFillAmount = "_FillAmount";

  static DrawList Build(Node& root);

  const std::vector<DrawItem>& Items() const { return items_; }
  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const DrawItem& operator[](std::size_t index) const { return items_[index]; }

 private:
  struct Context;
  void Collect(Node& node, Context& context);

  std::vector<DrawItem> items_;
};

}  // namespace Engine::UI
