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

// The daily-challenge page of the main menu's tab bar: a shell that slides its content in and out
// from either side and switches its header.
class DailyChallenge : public Engine::Component {
 public:
  // Prefab set-up: the same content as it enters and leaves on the left and on the right side
  // (a forced hide of leftShow hides it whichever side showed it), and the page header.
  Engine::WeakRef<UI::UIElement> leftShow;
  Engine::WeakRef<UI::UIElement> rightShow;
  Engine::WeakRef<Engine::Node> headerObject;

  // Header on, then the show of the side's content; completes when the show has finished.
  Engine::Task<void> Show(bool isLeft);
  // The hide of the side's content, then header off.
  Engine::Task<void> Hide(bool isLeft);
  Engine::Task<void> ForceShow();
  Engine::Task<void> ForceHide();
};

}  // namespace Fenra
