/*
 * Switches one answer row between covered and found. Initialize resets the row and
 * PlaySuccessAnimation reveals it; a scene reference that is not set is skipped without a log.
 */
#include "game/modes/fastfame/answer_sample.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::FastFame {

using Fenra::UI::UIElement;

Engine::Task<void> AnswerSample::Initialize(std::string text) {
  if (Engine::UI::Text* label = answerText.Get()) label->SetText(std::move(text));
  if (UIElement* found = onCorrectElement.Get()) StartTask(found->ForceHide());
  if (UIElement* cover = onHiddenElement.Get()) StartTask(cover->ForceShow());
  SetSelect(false);
  co_return;
}

// The cover's hide and the found look's show overlap. Without a found look the task ends without
// waiting for the cover.
Engine::Task<void> AnswerSample::PlaySuccessAnimation() {
  if (UIElement* cover = onHiddenElement.Get()) StartTask(cover->Hide());
  if (UIElement* found = onCorrectElement.Get()) {
    Engine::Task<void> shown = found->Show();
    co_await shown;
  }
}

void AnswerSample::SetSelect(bool status) {
  if (Engine::Node* marker = selectedObject.Get()) marker->SetActive(status);
}

}  // namespace Fenra::GameMode::FastFame
