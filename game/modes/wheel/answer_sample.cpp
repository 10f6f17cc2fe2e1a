/*
 * Drives an answer card that starts on its hidden face and turns to the right face on success.
 * Initialize resets it, so a card can be used again for another answer.
 */
#include "game/modes/wheel/answer_sample.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::ZazirAvEzi {

Engine::Task<void> AnswerSample::Initialize(std::string text) {
  if (Engine::UI::Text* label = answerText.Get()) label->SetText(std::move(text));
  if (Fenra::UI::UIElement* face = onCorrectElement.Get()) StartTask(face->ForceHide());
  if (Fenra::UI::UIElement* face = onHiddenElement.Get()) StartTask(face->ForceShow());
  SetSelect(false);
  co_return;
}

void AnswerSample::SetSelect(bool selected) {
  if (Engine::Node* marker = selectedObject.Get()) marker->SetActive(selected);
}

Engine::Task<void> AnswerSample::PlaySuccessAnimation() {
  // Not awaited, so the two faces change over together; the caller waits for the right face alone,
  // and not at all when there is none.
  if (Fenra::UI::UIElement* face = onHiddenElement.Get()) StartTask(face->Hide());
  Fenra::UI::UIElement* face = onCorrectElement.Get();
  if (face == nullptr) co_return;
  Engine::Task<void> shown = face->Show();
  co_await shown;
}

}  // namespace Fenra::GameMode::ZazirAvEzi
