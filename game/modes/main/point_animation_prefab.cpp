/*
 * Builds the nodes a PointAnimation needs and fills in its references: markers for the ends of the
 * flights, a particle emitter under each of the two targets, and the text that moves between them.
 * The root stretches over the parent, so the markers keep their distance from its top edge.
 */
#include "game/modes/main/point_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/double_point_module.h"
#include "game/modes/main/point_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;

// A marker at a place measured from the top centre of the screen.
Engine::UI::RectTransform* AddMarker(Engine::Node* root, const char* name, Engine::Vector2 fromTop) {
  Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(root->AddChild(name));
  // Negative y goes down from the top edge, so {0, -150} lies 150 below it.
  rect->AnchorAt(Engine::UI::RectTransform::kTopCenter, Engine::UI::RectTransform::kCenter, fromTop, {10, 10});
  return rect;
}

}  // namespace

PointAnimation* BuildPointAnimation(Engine::Node* parent, DoublePointModule* doublePointModule) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildPointAnimation", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("PointAnimation");
  Stretch(root);
  auto* animation = root->AddComponent<PointAnimation>();
  // May be null: PlayAnimation then doubles the text without a flying mark.
  animation->doublePointModule = doublePointModule;

  Engine::UI::RectTransform* end = AddMarker(root, "EndPosition", {0, -150});
  animation->endPosition = end;
  // Lost points rise 180, from 330 below the top edge to 150, the same height as endPosition.
  animation->wrongTextStartPosition = AddMarker(root, "WrongTextStartPosition", {0, -330});
  animation->wrongTextEndPosition = AddMarker(root, "WrongTextEndPosition", {0, -150});
  animation->destroyPosition = AddMarker(root, "DestroyPosition", {0, -60});

  // Each emitter is a child of its target and moves with that node. Assigning another rect to
  // endPosition later does not bring the emitter along.
  Engine::Node* correct = end->GetNode()->AddChild("CorrectParticle");
  animation->correctParticle = correct->AddComponent<Engine::UI::ParticleEmitter>();
  Engine::Node* wrong = animation->wrongTextEndPosition->GetNode()->AddChild("WrongParticle");
  animation->wrongParticle = wrong->AddComponent<Engine::UI::ParticleEmitter>();

  Engine::Node* text = AddCenteredNode(root, "PointText", {0, 0}, {280, 120});
  animation->pointTextObject = AddLabelChild(text, "Label", "", 84, kTextOnDark);
  animation->pointTextElement = MakeFadingElement(text, 0.15f, 0.7f);
  // Only the text starts off; the root that carries the component stays active.
  text->SetActive(false);
  return animation;
}

}  // namespace Fenra::GameMode::Main
