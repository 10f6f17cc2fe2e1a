/*
 * Builds the animations of screen elements as components on a node, each with a list of steps: the
 * first holds the start value, the later ones a value and the time to reach it. The functions that
 * take an element also hand it these components as its show, hide and forced-show animations, so
 * the element has to exist first. Slides take their positions from marker nodes beside the page
 * instead of from numbers.
 */
#include "game/ui/prefab/animations.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/animation/anchored_position_animation.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::Prefab {

using Engine::Vector3;

Fenra::Animation::CanvasGroupFadeAnimation* AddAlphaAnimation(Engine::Node* node, float from, float to, float seconds) {
  auto* fade = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  fade->steps.resize(2);
  fade->steps[0].alpha = from;
  fade->steps[1].alpha = to;
  fade->steps[1].time = seconds;
  return fade;
}

Fenra::Animation::CanvasGroupFadeAnimation* AddAlphaSnap(Engine::Node* node, float alpha) {
  auto* fade = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  fade->steps.resize(1);
  fade->steps[0].alpha = alpha;
  return fade;
}

Fenra::UI::UIElement* MakeFadingElement(Engine::Node* node, float seconds, float fromScale) {
  auto* element = node->AddComponent<Fenra::UI::UIElement>();
  // Comes after the element is added, since the new animations are registered with it.
  AddFadeAnimations(node, element, seconds, fromScale);
  return element;
}

Fenra::UI::UIElement* AddFadingImage(Engine::Node* parent, std::string name, Engine::Vector2 offset,
                                     Engine::Vector2 size, Engine::Color color, std::string sprite, float seconds,
                                     float fromScale) {
  Engine::Node* node = AddPlainImage(parent, std::move(name), offset, size, color, std::move(sprite));
  Fenra::UI::UIElement* element = MakeFadingElement(node, seconds, fromScale);
  node->SetActive(false);
  return element;
}

void AddFadeAnimations(Engine::Node* node, Fenra::UI::UIElement* element, float seconds, float fromScale) {
  // Components are added without looking for existing ones, so call this once per node: a second
  // call would add another canvas group and four more animations.
  node->AddComponent<Engine::UI::CanvasGroup>();
  Fenra::Animation::CanvasGroupFadeAnimation* fadeIn = AddAlphaAnimation(node, 0, 1, seconds);
  Fenra::Animation::CanvasGroupFadeAnimation* fadeOut = AddAlphaAnimation(node, 1, 0, seconds);
  // OutBack overshoots the full size a little before settling on it, which gives the pop. The hide
  // animation has no scale counterpart, so the forced show only has to restore the alpha.
  Fenra::UI::Animation::UIAnimation* pop =
      AddScaleAnimation(node, {fromScale, fromScale, 1}, {1, 1, 1}, seconds, Engine::Tweening::Ease::OutBack);
  // A forced show puts back what a finished fade-out left.
  Fenra::Animation::CanvasGroupFadeAnimation* opaque = AddAlphaSnap(node, 1);
  element->SetShowAnimations({fadeIn, pop});
  element->SetHideAnimations({fadeOut});
  element->SetForceShowAnimations({opaque});
}

namespace {

// A marker stretched over the page's parent like the page, moved by x; made once per name.
Engine::UI::RectTransform* SlideMarker(Engine::Node* page, float x) {
  Engine::Node* parent = page->Parent();
  // The sign of x picks the suffix: a page "Shop" with a negative x gets "ShopSlideLeft". The
  // page's name is the key among its siblings, so two pages of the same name under one parent
  // would share their markers.
  const std::string name = page->Name() + (x < 0 ? "SlideLeft" : x > 0 ? "SlideRight" : "SlideCenter");
  Engine::Node* marker = parent->FindChild(name);
  // A marker that already exists is returned as it stands; the x passed in then has no effect
  // beyond choosing the name.
  if (marker == nullptr) {
    marker = parent->AddChild(name);
    Stretch(marker)->SetAnchoredPosition({x, 0});
    marker->SetActive(false);
  }
  return Engine::UI::RectTransform::Of(marker);
}

Fenra::UI::Animation::AnchoredPositionAnimation* AddMove(Engine::Node* node, Engine::UI::RectTransform* from,
                                                         Engine::UI::RectTransform* to, float seconds) {
  auto* move = node->AddComponent<Fenra::UI::Animation::AnchoredPositionAnimation>();
  // Without a target the move has a single step, which puts the node at `from`; `seconds` is then
  // unused.
  move->steps.resize(to == nullptr ? 1 : 2);
  move->steps[0].reference = from;
  if (to != nullptr) {
    move->steps[1].reference = to;
    move->steps[1].time = seconds;
    move->steps[1].ease = Engine::Tweening::Ease::OutCubic;
  }
  return move;
}

}  // namespace

void AddSlideAnimations(Engine::Node* node, Fenra::UI::UIElement* element, int side, float seconds) {
  // With no parent there is nowhere to put the markers, so the element keeps whatever animations
  // it had.
  if (node == nullptr || element == nullptr || node->Parent() == nullptr) return;
  Engine::UI::RectTransform* center = SlideMarker(node, 0);
  // Side -1 gives minus one reference width and the left marker, side 1 plus one width and the
  // right marker. A side of 0 would find the centre marker again, and the page would not move.
  Engine::UI::RectTransform* away = SlideMarker(node, static_cast<float>(side) * Engine::UI::Canvas::kReferenceWidth);
  element->SetShowAnimations({AddMove(node, away, center, seconds)});
  element->SetHideAnimations({AddMove(node, center, away, seconds)});
  element->SetForceShowAnimations({AddMove(node, center, nullptr, 0)});
}

Fenra::UI::Animation::UIAnimation* AddScaleAnimation(Engine::Node* node, Vector3 from, Vector3 to, float seconds,
                                                     Engine::Tweening::Ease ease) {
  auto* scale = node->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  scale->steps.resize(2);
  scale->steps[0].scale = from;
  scale->steps[1].scale = to;
  scale->steps[1].time = seconds;
  scale->steps[1].ease = ease;
  return scale;
}

Fenra::UI::Animation::UIAnimation* AddPulseAnimation(Engine::Node* node, float peak, float seconds) {
  auto* scale = node->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  scale->steps.resize(3);
  scale->steps[0].scale = {1, 1, 1};
  scale->steps[1].scale = {peak, peak, 1};
  // Each step's time is its own length, not a point on a shared timeline: a pulse of 0.4 seconds
  // takes 0.2 out and 0.2 back.
  scale->steps[1].time = seconds / 2;
  scale->steps[2].scale = {1, 1, 1};
  scale->steps[2].time = seconds / 2;
  return scale;
}

}  // namespace Fenra::Prefab
