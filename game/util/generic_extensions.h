#pragma once

#include "engine/math.h"
#include "engine/random.h"
#include "engine/task.h"

#include <optional>
#include <utility>
#include <vector>

namespace Engine {
class Node;
namespace UI {
struct PointerEventData;
class RectTransform;
}  // namespace UI
}  // namespace Engine

// Small general-purpose helpers.
namespace Fenra::Extensions::Generic::ExtensionMethods {

// Sets every node of the list active or inactive, in list order. Null entries are logged and
// skipped.
void SetActiveAll(const std::vector<Engine::Node*>& list, bool status);

// The world point under the pointer of the event, on the plane of the rectangle. The UI is drawn
// over the screen, so the press looks straight down on every rectangle: the point is the
// pointer's (x, y) at the rectangle's world z. A missing rectangle is logged and gives the zero
// vector.
Engine::Vector3 ScreenPosition(const Engine::UI::PointerEventData& eventData, const Engine::UI::RectTransform* rect);

// True exactly for 1 (so 2 and -1 give false): how saved preferences hold booleans.
bool ToBool(int value);
// 1 for true, 0 for false.
int ToInt(bool value);

// Removes every child of the container: each is deactivated, detached from it (so the child
// count drops at once) and handed to the host for destruction at the end of the frame. Completes
// one frame later, so an awaiting caller may refill the container straight away.
Engine::Task<void> DestroyChilds(Engine::Node* container);

// True for a missing list or a list with no elements.
template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
  return list == nullptr || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::optional<std::vector<T>>& list) {
  return !list.has_value() || list->empty();
}

// Shuffles the list in place and returns it: a forward Fisher-Yates shuffle drawing from the
// engine's current random source (position i swaps with one picked from [i, count)).
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list) {
  const int count = static_cast<int>(list.size());
  Engine::RandomSource& random = Engine::RandomSource::Current();
  for (int i = 0; i < count; ++i) {
    const int j = random.Range(i, count);
    using std::swap;
    swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
  return list;
}

}  // namespace Fenra::Extensions::Generic::ExtensionMethods
