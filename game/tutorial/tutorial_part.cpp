/*
 * Keeps one list of live screen parts, so a part can be found by name without its screen and the
 * overlay holding each other. The constructor and destructor keep the list current, Mark supplies
 * the name and canvas, and Find scans for them.
 */
#include "game/tutorial/tutorial_part.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "game/tutorial/tutorial_manager_prefab.h"
#include "game/util/guard.h"

#include <algorithm>
#include <vector>

namespace Fenra {
namespace {

// Every live part, in creation order. Main thread only, like the rest of the scene.
std::vector<TutorialPart*>& Registry() {
  static std::vector<TutorialPart*> parts;
  return parts;
}

}  // namespace

// The part is listed before Mark has named it; until its canvas is set, Find passes over it.
TutorialPart::TutorialPart() { Registry().push_back(this); }

TutorialPart::~TutorialPart() {
  std::vector<TutorialPart*>& parts = Registry();
  parts.erase(std::remove(parts.begin(), parts.end(), this), parts.end());
}

TutorialPart* TutorialPart::Mark(Engine::Node* part, std::string_view partId) {
  if (part == nullptr) return Guard::Fail("TutorialPart.Mark", "the part to mark is missing", nullptr);
  if (partId.empty()) {
    return Guard::Fail("TutorialPart.Mark", part->Path() + " is marked without a name", nullptr);
  }
  auto* own = part->GetComponent<Engine::UI::Canvas>();
  if (own == nullptr) {
    own = part->AddComponent<Engine::UI::Canvas>();
    // Only a canvas created here gets the raised order; an existing one keeps its own.
    own->SetSortingOrder(kTutorialRaisedSortingOrder);
  }
  if (part->GetComponent<Engine::UI::GraphicRaycaster>() == nullptr) {
    part->AddComponent<Engine::UI::GraphicRaycaster>();
  }
  auto* marked = part->AddComponent<TutorialPart>();
  marked->partId = std::string(partId);
  marked->canvas = own;
  return marked;
}

TutorialPart* TutorialPart::Find(std::string_view partId) {
  for (TutorialPart* part : Registry()) {
    // With two live parts of one name the older wins, and the younger is found once that one is
    // gone.
    if (part->partId == partId && part->canvas.Get() != nullptr) return part;
  }
  return nullptr;
}

}  // namespace Fenra
