/*
 * Shows one of two marks for a result and takes both down whenever the component is enabled, so a
 * reused mark starts blank.
 */
#include "game/modes/fastfame/selection_result_sample.h"

#include "game/ui/ui_element.h"

namespace Fenra::GameMode::FastFame {

using Fenra::UI::UIElement;

Engine::Task<void> SelectionResultSample::SetState(bool correct) {
  // The other mark is not hidden here; Clear does that between results.
  if (UIElement* mark = (correct ? isCorrect : isWrong).Get()) {
    Engine::Task<void> shown = mark->Show();
    co_await shown;
  }
}

void SelectionResultSample::Clear() {
  if (UIElement* mark = isCorrect.Get()) StartTask(mark->ForceHide());
  if (UIElement* mark = isWrong.Get()) StartTask(mark->ForceHide());
}

void SelectionResultSample::OnEnable() { Clear(); }

}  // namespace Fenra::GameMode::FastFame
