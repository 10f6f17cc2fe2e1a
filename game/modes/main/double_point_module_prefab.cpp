/*
 * Assembles the counter strip and stores its parts in a DoublePointModule on the root. The panel
 * becomes the module's `parent` element, so hiding it takes the bolt and the marks with it, while
 * the flying mark hangs on the root beside it.
 */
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

// How a mark fades in: from a little more than half its size.
constexpr float kMarkSeconds = 0.2f;
// A 40 unit mark thus starts at 24, the 48 unit flying mark at 28.8.
constexpr float kMarkFromScale = 0.6f;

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
    // Marks are 50 apart from -70, so five sit at -70, -20, 30, 80 and 130, inside the panel's
    // half width of 180; a sixth, centred at 180, would stick out. The order matters:
    // UpdateElements shows the mark at index i while i is below the count. Zero or fewer marks
    // leave the list empty.
    module->countObjects.push_back(AddFadingImage(panel, "Mark" + std::to_string(i),
                                                  {-70.0f + 50.0f * static_cast<float>(i), 0}, {40, 40}, kDoublePointBolt,
                                                  "sprites/main/double_mark.png", kMarkSeconds, kMarkFromScale));
  }
  // The panel starts inactive; UpdateElements shows it once the wallet count is above 0.
  panel->SetActive(false);
  module->onUseAnimation = AddFadingImage(root, "UseMark", {0, 0}, {48, 48}, kDoublePointBolt,
                                          "sprites/main/double_mark.png", kMarkSeconds, kMarkFromScale);
  return module;
}

}  // namespace Fenra::GameMode::Main
