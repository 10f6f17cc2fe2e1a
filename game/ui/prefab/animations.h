#pragma once

#include "engine/math.h"
#include "engine/tween/ease.h"
#include "game/ui/animation/ui_animation.h"

#include <string>

namespace Engine {
class Node;
}
namespace Fenra::Animation {
class CanvasGroupFadeAnimation;
}
namespace Fenra::UI {
class UIElement;
}

// Fades, pops and pulses: the animations screens give their elements.
namespace Fenra::Prefab {

// Slides for a page stretched over its parent: the element shows by entering from the side (-1
// left, +1 right, one parent width away) and hides by leaving to it, `seconds` long; a forced show
// puts the page back in place. The position markers are made beside the page, inactive.
void AddSlideAnimations(Engine::Node* node, Fenra::UI::UIElement* element, int side, float seconds = 0.3f);

// A fade of the node's canvas group from `from` to `to` alpha, `seconds` long (the node needs a
// canvas group).
Fenra::Animation::CanvasGroupFadeAnimation* AddAlphaAnimation(Engine::Node* node, float from, float to, float seconds);
// A fade of one step that sets the alpha at once.
Fenra::Animation::CanvasGroupFadeAnimation* AddAlphaSnap(Engine::Node* node, float alpha);
// A node whose UIElement shows with a fade in and a pop from `fromScale`, and hides with a fade
// out; the animations live on the element's own node (a canvas group is added for the fades).
Fenra::UI::UIElement* MakeFadingElement(Engine::Node* node, float seconds = 0.2f, float fromScale = 0.9f);
// A picture (AddPlainImage) made a fading element (MakeFadingElement), hidden until the element
// shows: the looks, frames, banners and marks a screen brings in and out.
Fenra::UI::UIElement* AddFadingImage(Engine::Node* parent, std::string name, Engine::Vector2 offset,
                                     Engine::Vector2 size, Engine::Color color, std::string sprite = {},
                                     float seconds = 0.2f, float fromScale = 0.9f);
// Gives an element on the node those looks: a fade in with a pop from `fromScale`, a fade out, and
// a forced show that puts back full opacity.
void AddFadeAnimations(Engine::Node* node, Fenra::UI::UIElement* element, float seconds = 0.2f,
                       float fromScale = 0.9f);
// A scale animation on the node from `from` to `to`, `seconds` long.
Fenra::UI::Animation::UIAnimation* AddScaleAnimation(Engine::Node* node, Engine::Vector3 from, Engine::Vector3 to,
                                                     float seconds,
                                                     Engine::Tweening::Ease ease = Engine::Tweening::Ease::OutSine);
// A scale animation that goes out and back: from 1 to `peak` and back to 1, `seconds` in all.
Fenra::UI::Animation::UIAnimation* AddPulseAnimation(Engine::Node* node, float peak, float seconds);

}  // namespace Fenra::Prefab
