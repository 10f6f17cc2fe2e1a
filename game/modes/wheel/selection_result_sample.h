#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::ZazirAvEzi {

// A right-or-wrong mark a question screen may carry; both looks hidden whenever it becomes active.
class SelectionResultSample : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> isCorrect;
  Engine::WeakRef<Fenra::UI::UIElement> isWrong;

  // Shows the right look for true, else the wrong one, and waits.
  Engine::Task<void> SetState(bool correct);

 protected:
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::ZazirAvEzi
