#include "game/modes/main/success_animation_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/particle_emitter.h"
#include "game/modes/main/success_animation.h"
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode::Main {

using namespace WidgetPrefabKit;

SuccessAnimation* BuildSuccessAnimation(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildSuccessAnimation", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild("SuccessAnimation");
  Stretch(root);
  auto* animation = root->AddComponent<SuccessAnimation>();

  Engine::Node* banner = AddImage(root, "Banner", {0, 320}, {940, 300}, {0.98f, 0.74f, 0.18f, 1},
                                  "sprites/levelend/banner.png");
  AddLabel(banner, "Label", "Level Complete", 96, {1, 1, 1, 1});
  animation->uiElement = MakeFadingElement(banner, 0.3f, 0.6f);
  banner->SetActive(false);

  Engine::Node* confetti = root->AddChild("Confetti");
  Centered(confetti, {0, 480}, {1080, 960});
  auto* emitter = confetti->AddComponent<Engine::UI::ParticleEmitter>();
  emitter->SetSprite("sprites/levelend/confetti.png");
  animation->confettiParticle = emitter;

  root->SetActive(false);
  return animation;
}

}  // namespace Fenra::GameMode::Main
