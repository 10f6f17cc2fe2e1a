/*
 * Assembles the extra-move flight and wires its two bar animations and its bubble into the
 * component. The animations sit on the bar itself, which may belong to another part of the tree,
 * while the bubble is a child of the stretched root.
 */
#include "game/modes/main/extra_move_hint_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "game/modes/main/extra_move_hint_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {

using namespace Fenra::Prefab;

ExtraMoveHintAnimation* BuildExtraMoveHintAnimation(Engine::Node* parent, Engine::Node* bar) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildExtraMoveHintAnimation", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("ExtraMoveHintAnimation");
  Stretch(root);
  auto* animation = root->AddComponent<ExtraMoveHintAnimation>();
  if (bar == nullptr) {
    bar = root->AddChild("Bar");
    Engine::UI::RectTransform::Of(bar)->AnchorAt(Engine::UI::RectTransform::kBottomCenter, {0, 60}, {1000, 240});
  }
  // The two animations mirror each other: the shrink starts at the 1.08 where the grow ends.
  // Change both together, or the bar will jump in size between them.
  animation->barScaleUp = AddScaleAnimation(bar, {1, 1, 1}, {1.08f, 1.08f, 1}, 0.2f, Engine::Tweening::Ease::OutBack);
  animation->barScaleDown = AddScaleAnimation(bar, {1.08f, 1.08f, 1}, {1, 1, 1}, 0.2f);

  // The bubble starts at the bar's centre, on top of the play screen's widgets.
  animation->bubbleElement = AddFadingImage(root, "Bubble", {0, 0}, {110, 110}, kExtraMoveBubble,
                                            "sprites/main/extra_move_bubble.png", 0.2f, 0.5f);
  // Position is used rather than the anchored position because the bar may have a different
  // parent. The bubble is placed once, here; PlayUseAnimation takes this place as its home at the
  // first flight, so later moves of the bar aren't followed.
  Engine::UI::RectTransform::Of(animation->bubbleElement->GetNode())
      ->SetPosition(Engine::UI::RectTransform::Of(bar)->Position());
  return animation;
}

}  // namespace Fenra::GameMode::Main
