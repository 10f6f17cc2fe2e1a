/*
 * Builds a result bubble as a slot image with three marks of the same size stacked on it, and
 * hands the marks to the SelectionResultSample that switches them.
 */
#include "game/modes/main/selection_result_sample_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "game/modes/main/selection_result_sample.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"

#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;

Engine::Node* AddMark(Engine::Node* slot, const char* name, Engine::Color color, const char* sprite) {
  Engine::Node* mark = AddPlainImage(slot, name, {0, 0}, {76, 76}, color, sprite);
  // Off from the start, so the bubble looks empty until SetState turns a mark on.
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
  root->AddComponent<Engine::UI::Image>("sprites/main/result_slot.png")->SetColor(kResultSlot);
  // The slot is only a picture, so it must not catch input meant for something behind it.
  root->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  auto* bubble = root->AddComponent<SelectionResultSample>();
  // Each mark has to go to the field of its own result, because SetState switches by field and not
  // by node name.
  bubble->goodElement = AddMark(root, "Good", kGoodPick, "sprites/main/result_good.png");
  bubble->perfectElement = AddMark(root, "Perfect", kPerfectPick, "sprites/main/result_perfect.png");
  bubble->wrongElement = AddMark(root, "Wrong", kWrongPick, "sprites/main/result_wrong.png");
  return bubble;
}

}  // namespace Fenra::GameMode::Main
