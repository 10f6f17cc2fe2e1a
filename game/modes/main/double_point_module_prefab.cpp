#include "game/modes/main/double_point_module_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "game/modes/main/double_point_module.h"
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/ui/ui_element.h"

#include <string>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace WidgetPrefabKit;

constexpr Engine::Color kBolt{0.99f, 0.8f, 0.18f, 1};

Fenra::UI::UIElement* AddFadingImage(Engine::Node* parent, std::string name, Engine::Vector2 offset,
                                     Engine::Vector2 size, Engine::Color color, std::string sprite) {
  Engine::Node* node = AddImage(parent, std::move(name), offset, size, color, std::move(sprite));
  node->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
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

  Engine::Node* panel = AddImage(root, "Counter", {0, 0}, {360, 80}, {0.12f, 0.14f, 0.3f, 0.85f},
                                 "sprites/main/double_counter.png");
  panel->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  module->parent = MakeFadingElement(panel, 0.25f, 0.8f);
  AddImage(panel, "Bolt", {-140, 0}, {60, 60}, kBolt, "sprites/main/bolt.png")
      ->GetComponent<Engine::UI::Image>()
      ->SetRaycastTarget(false);
  for (int i = 0; i < marks; ++i) {
    module->countObjects.push_back(AddFadingImage(panel, "Mark" + std::to_string(i),
                                                  {-70.0f + 50.0f * static_cast<float>(i), 0}, {40, 40}, kBolt,
                                                  "sprites/main/double_mark.png"));
  }
  panel->SetActive(false);
  module->onUseAnimation = AddFadingImage(root, "UseMark", {0, 0}, {48, 48}, kBolt, "sprites/main/double_mark.png");
  return module;
}

}  // namespace Fenra::GameMode::Main
