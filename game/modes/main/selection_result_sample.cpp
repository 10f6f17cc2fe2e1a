/*
 * Shows a pick's result by switching three marks so that at most one is on.
 */
#include "game/modes/main/selection_result_sample.h"

#include "engine/node.h"

namespace Fenra::GameMode::Main {
namespace {

void Turn(const Engine::WeakRef<Engine::Node>& object, bool on) {
  Engine::Node* node = object.Get();
  if (node == nullptr || node->ActiveSelf() == on) return;
  node->SetActive(on);
}

}  // namespace

void SelectionResultSample::SetState(AnswerState answerState) {
  // Without this return, Selected would match none of the marks below and turn off a result
  // already shown.
  if (answerState == AnswerState::Selected) return;
  Turn(goodElement, answerState == AnswerState::Good);
  Turn(perfectElement, answerState == AnswerState::Perfect);
  Turn(wrongElement, answerState == AnswerState::Wrong);
}

void SelectionResultSample::OnEnable() { SetState(AnswerState::None); }

}  // namespace Fenra::GameMode::Main
