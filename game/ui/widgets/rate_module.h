#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/ui_element.h"

namespace Engine {
class Node;
}

namespace Fenra {

// The like-or-dislike widget of a question on the Main level-end screen.
class RateModule : public UI::UIElement {
 public:
  // Prefab set-up.
  Engine::WeakRef<Engine::Node> header;
  Engine::WeakRef<Engine::Node> like;
  Engine::WeakRef<Engine::Node> dislike;
  Engine::WeakRef<Engine::Node> thanks;
  Engine::WeakRef<Engine::Node> glad;
  Engine::WeakRef<UI::Animation::UIAnimation> likeAnimation;
  Engine::WeakRef<UI::Animation::UIAnimation> dislikeAnimation;

  // Shows the widget with its header and both choices (the thanks and glad answers hidden, both
  // choice animations at their start pose); completes two frames later.
  Engine::Task<void> Show() override;
};

}  // namespace Fenra
