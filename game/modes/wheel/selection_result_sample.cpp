/*
 * Hides both marks on activation and shows the one that fits the answer.
 */
#include "game/modes/wheel/selection_result_sample.h"

#include "game/ui/ui_element.h"

namespace Fenra::GameMode::ZazirAvEzi {

void SelectionResultSample::OnEnable() {
  for (const auto* look : {&isCorrect, &isWrong}) {
    // Started without waiting, since OnEnable cannot suspend.
    if (Fenra::UI::UIElement* element = look->Get()) StartTask(element->ForceHide());
  }
}

Engine::Task<void> SelectionResultSample::SetState(bool correct) {
  Fenra::UI::UIElement* look = correct ? isCorrect.Get() : isWrong.Get();
  // An unset look ends the task at once.
  if (look == nullptr) co_return;
  Engine::Task<void> shown = look->Show();
  co_await shown;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
