#include "game/modes/main/selection_result_sample_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/ui/prefab/widget_prefab_kit.h"

#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace WidgetPrefabKit;

Engine::Node* AddMark(Engine::Node* slot, const char* name, Engine::Color color, const char* sprite) {
  Engine::Node* mark = AddImage(slot, name, {0, 0}, {76, 76}, color, sprite);
  mark->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  mark->SetActive(false);
  return mark;
}

}  // namespace

SelectionResultSample* BuildSelectionResultSample(Engine::Node* parent, std::string name) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildSelectionResultSample", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild(std::move(name));
  Centered(root, {0, 0}, {76, 76});
  root->AddComponent<Engine::UI::Image>("sprites/main/result_slot.png")->SetColor({1, 1, 1, 0.35f});
  root->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  auto* bubble = root->AddComponent<SelectionResultSample>();
  bubble->goodElement = AddMark(root, "Good", {0.36f, 0.78f, 0.42f, 1}, "sprites/main/result_good.png");
  bubble->perfectElement = AddMark(root, "Perfect", {0.98f, 0.76f, 0.2f, 1}, "sprites/main/result_perfect.png");
  bubble->wrongElement = AddMark(root, "Wrong", {0.9f, 0.3f, 0.28f, 1}, "sprites/main/result_wrong.png");
  return bubble;
}

}  // namespace Fenra::GameMode::Main
