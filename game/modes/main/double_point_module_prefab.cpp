#include "game/modes/main/double_point_module_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "game/modes/main/double_point_module.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

#include <string>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;

Fenra::UI::UIElement* AddFadingImage(Engine::Node* parent, std::string name, Engine::Vector2 offset,
                                     Engine::Vector2 size, Engine::Color color, std::string sprite) {
  Engine::Node* node = AddPlainImage(parent, std::move(name), offset, size, color, std::move(sprite));
  Fenra::UI::UIElement* element = MakeFadingElement(node, 0.2f, 0.6f);
  node->SetActive(false);
  return element;
}

}  // namespace

DoublePointModule* BuildDoublePointModule(Engine::Node* parent, int marks, std::string name) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildDoublePointModule", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild(std::move(name));
  Centered(root, {0, 0}, {360, 80});
  auto* module = root->AddComponent<DoublePointModule>();

  Engine::Node* panel =
      AddPlainImage(root, "Counter", {0, 0}, {360, 80}, kDoublePointCounter, "sprites/main/double_counter.png");
  module->parent = MakeFadingElement(panel, 0.25f, 0.8f);
  AddPlainImage(panel, "Bolt", {-140, 0}, {60, 60}, kDoublePointBolt, "sprites/main/bolt.png");
  for (int i = 0; i < marks; ++i) {
    module->countObjects.push_back(AddFadingImage(panel, "Mark" + std::to_string(i),
                                                  {-70.0f + 50.0f * static_cast<float>(i), 0}, {40, 40}, kDoublePointBolt,
                                                  "sprites/main/double_mark.png"));
  }
  panel->SetActive(false);
  module->onUseAnimation =
      AddFadingImage(root, "UseMark", {0, 0}, {48, 48}, kDoublePointBolt, "sprites/main/double_mark.png");
  return module;
}

}  // namespace Fenra::GameMode::Main
