/*
 * Stand-alone helpers for scene nodes, pointer positions and booleans kept as integers; a null
 * node, rectangle or container is logged rather than followed.
 */
#include "game/util/generic_extensions.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"

#include <cstdint>

namespace Fenra::Extensions::Generic::ExtensionMethods {

void SetActiveAll(const std::vector<Engine::Node*>& list, bool status) {
  for (Engine::Node* node : list) {
    if (node == nullptr) {
      Engine::Log::Operation(Engine::LogLevel::Error, "SetActiveAll", "the list holds a missing object");
      continue;
    }
    node->SetActive(status);
  }
}

Engine::Vector3 ScreenPosition(const Engine::UI::PointerEventData& eventData, const Engine::UI::RectTransform* rect) {
  if (rect == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ScreenPosition", "the rectangle is missing");
    return {};
  }
  // The rectangle lends only its depth; x and y come from the pointer.
  return Engine::Vector3(eventData.position, rect->Position().z);
}

bool ToBool(int value) { return value == 1; }

int ToInt(bool value) { return value ? 1 : 0; }

Engine::Task<void> DestroyChilds(Engine::Node* container) {
  if (container == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "DestroyChilds", "the container is missing");
    co_return;
  }
  // Index 0 is read each round because detaching a child moves the next one into its place.
  while (container->ChildCount() > 0) {
    Engine::Node* child = container->Child(0);
    child->SetActive(false);
    // Destruction is deferred, so without detaching here the count would not drop and the loop
    // would not end.
    child->SetParent(nullptr);
    Engine::Destroy(child);
  }
  // One main-loop turn.
  co_await Engine::NextFrame();
}

}  // namespace Fenra::Extensions::Generic::ExtensionMethods
