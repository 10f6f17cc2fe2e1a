/*
 * Creates placed images and labels for play-screen widgets and attaches the animations that show,
 * hide and pulse them. Each animation is a component on the animated node, holding a list of
 * steps: the first gives the starting look, and later ones give a target and the time to reach it.
 * MakeFadingElement adds the element and leaves its animations to AddFadeAnimations, which hands
 * them over as separate show, hide and forced-show lists.
 */
#include "game/ui/prefab/widget_prefab_kit.h"

#include "engine/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/animation/scale_animation.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::Main::WidgetPrefabKit {

using Engine::Vector2;
using Engine::Vector3;

Engine::UI::RectTransform* Stretch(Engine::Node* node) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  // Opposite corner anchors with no extra offset or size make the node match its parent as the
  // parent resizes.
  rect->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  return rect;
}

Engine::UI::RectTransform* Centered(Engine::Node* node, Vector2 offset, Vector2 size) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(node);
  rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
  return rect;
}

Engine::Node* AddImage(Engine::Node* parent, std::string name, Vector2 offset, Vector2 size, Engine::Color color,
                       std::string sprite) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Centered(node, offset, size);
  auto* image = node->AddComponent<Engine::UI::Image>(std::move(sprite));
  image->SetColor(color);
  return node;
}

Engine::UI::Text* AddLabel(Engine::Node* parent, std::string name, std::string text, float fontSize,
                           Engine::Color color) {
  Engine::Node* node = parent->AddChild(std::move(name));
  Stretch(node);
  // The shared label helper adds the localizer when the text has letters, so widget labels follow
  // the same translation rule as popup labels.
  return Fenra::ScreenPrefab::AddLabel(node, std::move(text), fontSize, color);
}

Fenra::UI::UIElement* MakeFadingElement(Engine::Node* node, float seconds, float fromScale) {
  auto* element = node->AddComponent<Fenra::UI::UIElement>();
  AddFadeAnimations(node, element, seconds, fromScale);
  return element;
}

void AddFadeAnimations(Engine::Node* node, Fenra::UI::UIElement* element, float seconds, float fromScale) {
  // The fades change the alpha of this group, so the node's whole subtree fades as one.
  node->AddComponent<Engine::UI::CanvasGroup>();
  auto* fadeIn = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  fadeIn->steps.resize(2);
  fadeIn->steps[0].alpha = 0;
  fadeIn->steps[1].alpha = 1;
  fadeIn->steps[1].time = seconds;
  // Hiding only fades; the scale is left alone. With the default 0.2 seconds, alpha goes from 1 to
  // 0 in that time.
  auto* fadeOut = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  fadeOut->steps.resize(2);
  fadeOut->steps[0].alpha = 1;
  fadeOut->steps[1].alpha = 0;
  fadeOut->steps[1].time = seconds;
  // The pop lasts as long as the fade in. OutBack overshoots the target before settling, so with a
  // start of 0.9 the node grows slightly past 1 and comes back.
  Fenra::UI::Animation::UIAnimation* pop =
      AddScaleAnimation(node, {fromScale, fromScale, 1}, {1, 1, 1}, seconds, Engine::Tweening::Ease::OutBack);
  // A forced show puts back what a finished fade-out left.
  auto* opaque = node->AddComponent<Fenra::Animation::CanvasGroupFadeAnimation>();
  // A single step with no time set: it states a look rather than a movement. Without it, an
  // element that had faded out to alpha 0 would be shown by force and still be invisible.
  opaque->steps.resize(1);
  opaque->steps[0].alpha = 1;
  element->SetShowAnimations({fadeIn, pop});
  element->SetHideAnimations({fadeOut});
  element->SetForceShowAnimations({opaque});
}

Fenra::UI::Animation::UIAnimation* AddScaleAnimation(Engine::Node* node, Vector3 from, Vector3 to, float seconds,
                                                     Engine::Tweening::Ease ease) {
  auto* scale = node->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  scale->steps.resize(2);
  scale->steps[0].scale = from;
  scale->steps[1].scale = to;
  scale->steps[1].time = seconds;
  // The ease belongs to the second step, the one that moves; the first only fixes where the scale
  // starts.
  scale->steps[1].ease = ease;
  return scale;
}

Fenra::UI::Animation::UIAnimation* AddPulseAnimation(Engine::Node* node, float peak, float seconds) {
  auto* scale = node->AddComponent<Fenra::UI::Animation::ScaleAnimation>();
  scale->steps.resize(3);
  scale->steps[0].scale = {1, 1, 1};
  scale->steps[1].scale = {peak, peak, 1};
  // Step times are lengths of each leg, not points on a common clock, so the two halves add up to
  // the whole: 0.4 seconds with a peak of 1.2 grows for 0.2 and shrinks for 0.2.
  scale->steps[1].time = seconds / 2;
  scale->steps[2].scale = {1, 1, 1};
  scale->steps[2].time = seconds / 2;
  return scale;
}

}  // namespace Fenra::GameMode::Main::WidgetPrefabKit
