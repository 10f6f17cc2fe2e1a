/*
 * Fills one marker from the values handed to it, changing the reached look only when it differs
 * from what is on screen. Enabling the marker switches that look off, so a later Initalize for a
 * reached level plays its show again.
 */
#include "game/modes/fastfame/step_sample.h"

#include "engine/ui/text.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::FastFame {
namespace {

constexpr const char* kInitalize = "StepSample.Initalize";

}  // namespace

void StepSample::Initalize(int index, bool isCompleted, bool isCurrent) {
  if (Engine::UI::Text* text = indexText.Get()) {
    text->SetText(std::to_string(index));
  } else {
    Guard::Fail(kInitalize, "the index text is missing");
  }
  if (Fenra::UI::UIElement* completed = completedElement.Get()) {
    // Both the element's activity and its enabled flag must hold to count as shown; repeating a
    // call with the same isCompleted then starts no second animation.
    const bool shown = completed->IsActive() && completed->Enabled();
    if (isCompleted != shown) StartTask(completed->ShowHide(isCompleted, false));
  } else {
    Guard::Fail(kInitalize, "the completed look is missing");
  }
  if (Engine::Node* current = currentObject.Get()) {
    current->SetActive(isCurrent);
  } else {
    Guard::Fail(kInitalize, "the current look is missing");
  }
}

void StepSample::OnEnable() {
  if (Fenra::UI::UIElement* completed = completedElement.Get()) {
    if (Engine::Node* node = completed->GetNode()) node->SetActive(false);
  }
}

}  // namespace Fenra::GameMode::FastFame
