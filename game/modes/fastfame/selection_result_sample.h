#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::FastFame {

// One step's result mark of the FastFame run screen: a right or a wrong pick, or nothing yet.
class SelectionResultSample : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> isCorrect;
  Engine::WeakRef<Fenra::UI::UIElement> isWrong;

  // Shows the right or the wrong mark and waits for that show.
  Engine::Task<void> SetState(bool correct);
  // Both marks down at once.
  void Clear();

 protected:
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::FastFame
