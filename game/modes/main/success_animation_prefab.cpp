/*
 * Builds the end banner with its confetti emitter under a stretched root, connects both to a
 * SuccessAnimation and leaves the root off.
 */
#include "game/modes/main/success_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "game/modes/main/success_animation.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {

using namespace Fenra::Prefab;

SuccessAnimation* BuildSuccessAnimation(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildSuccessAnimation", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("SuccessAnimation");
  Stretch(root);
  auto* animation = root->AddComponent<SuccessAnimation>();

  Engine::Node* banner = AddImage(root, "Banner", {0, 320}, {940, 300}, kEndBanner, "sprites/levelend/banner.png");
  AddLabelChild(banner, "Label", "Level Complete", 96, kTextOnDark);
  animation->uiElement = MakeFadingElement(banner, 0.3f, 0.6f);
  // Off separately from the root, so that activating the root does not bring the banner up before
  // its own Show.
  banner->SetActive(false);

  // A child of the root and not of the banner, so fading or switching the banner does not affect
  // the confetti.
  Engine::Node* confetti = AddCenteredNode(root, "Confetti", {0, 480}, {1080, 960});
  auto* emitter = confetti->AddComponent<Engine::UI::ParticleEmitter>();
  emitter->SetSprite("sprites/levelend/confetti.png");
  animation->confettiParticle = emitter;

  // Stays off until SuccessAnimation::Show activates this node.
  root->SetActive(false);
  return animation;
}

}  // namespace Fenra::GameMode::Main
