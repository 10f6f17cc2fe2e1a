#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine {
class Node;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The leaderboard page of the main menu's tab bar: shows one board at a time.
class Leaderboard : public Engine::Component {
 public:
  // True from the start of Show until the end of Hide.
  bool isActive = false;
  // The page content as it enters and leaves on the left and on the right side (prefab set-up).
  Engine::WeakRef<UI::UIElement> leftShow;
  Engine::WeakRef<UI::UIElement> rightShow;
  // The page header, active while the page is shown.
  Engine::WeakRef<Engine::Node> headerObject;

  // Slides the page in from the left side (isLeft) or the right one.
  Engine::Task<void> Show(bool isLeft);
  // Slides the page out to the given side.
  Engine::Task<void> Hide(bool isLeft);
  Engine::Task<void> ForceShow();
  Engine::Task<void> ForceHide();
};

}  // namespace Fenra
