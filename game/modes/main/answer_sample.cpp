/*
 * Takes an answer card through four faces: an initial one and three steps. Init resets the card to
 * the initial face, and each PlayStep flips from the face before it to its own, so the steps have
 * to follow Init in order. PlayStep1 also settles the outcome, since it stores the answer state
 * and picks the sprites for all three step faces in advance.
 */
#include "game/modes/main/answer_sample.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/ui/ui_element.h"

#include <string>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

void WriteAll(const std::vector<Engine::WeakRef<Engine::UI::Text>>& labels, const std::string& text) {
  for (const Engine::WeakRef<Engine::UI::Text>& entry : labels) {
    if (Engine::UI::Text* label = entry.Get()) label->SetText(text);
  }
}

void SetSprite(const Engine::WeakRef<Engine::UI::Image>& image, const std::string& sprite) {
  if (Engine::UI::Image* target = image.Get()) target->SetSprite(sprite);
}

void PlayFlipSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_Answer_Flip);
}

}  // namespace

Engine::Task<void> AnswerSample::Init(std::string newWord, int newRate, int newNumber) {
  if (Engine::Node* selected = selectedObject.Get()) selected->SetActive(false);
  if (Fenra::UI::UIElement* face = initialElement.Get()) StartTask(face->ForceShow());
  // The face changes are started and not awaited, so Init has no wait of its own and writes the
  // labels without waiting for the faces to settle.
  for (const Engine::WeakRef<Fenra::UI::UIElement>& step : {step1Element, step2Element, step3Element}) {
    if (Fenra::UI::UIElement* face = step.Get()) StartTask(face->ForceHide());
  }
  word = std::move(newWord);
  rate = newRate;
  number = newNumber;
  WriteAll(numberTexts, std::to_string(number));
  WriteAll(rateTexts, std::to_string(rate));
  WriteAll(wordTexts, word);
  answerState = AnswerState::None;
  co_return;
}

void AnswerSample::Select() {
  // Selecting a card again changes nothing while its marker is active and its animation is
  // playing; the checks keep a running animation from being restarted.
  if (Engine::Node* selected = selectedObject.Get(); selected != nullptr && !selected->ActiveSelf()) {
    selected->SetActive(true);
  }
  if (Fenra::UI::Animation::UIAnimation* animation = selectedAnimation.Get(); animation != nullptr &&
                                                                               !animation->IsPlaying()) {
    animation->PlayAsync();
  }
}

void AnswerSample::DeSelect() {
  if (Engine::Node* selected = selectedObject.Get()) selected->SetActive(false);
  StopSelectedAnimation();
}

Engine::Task<void> AnswerSample::PlayStep1(AnswerState to) {
  answerState = to;
  DeSelect();
  // The sprites are set before the flip so that the first step face already carries the right
  // image when it appears. Good puts goodWithRate on steps 1 and 3 and good on step 2, and Perfect
  // follows the same pattern; any other state leaves the images as they were.
  if (to == AnswerState::Good) {
    SetSprite(step1Image, goodWithRate);
    SetSprite(step2Image, good);
    SetSprite(step3Image, goodWithRate);
  } else if (to == AnswerState::Perfect) {
    SetSprite(step1Image, perfectWithRate);
    SetSprite(step2Image, perfect);
    SetSprite(step3Image, perfectWithRate);
  }
  Engine::Task<void> flipped = Flip(initialElement, step1Element);
  co_await flipped;
}

Engine::Task<void> AnswerSample::PlayStep2() {
  Engine::Task<void> flipped = Flip(step1Element, step2Element);
  co_await flipped;
}

Engine::Task<void> AnswerSample::PlayStep3() {
  Engine::Task<void> flipped = Flip(step2Element, step3Element);
  co_await flipped;
}

Engine::Task<void> AnswerSample::Flip(Engine::WeakRef<Fenra::UI::UIElement> from,
                                      Engine::WeakRef<Fenra::UI::UIElement> to) {
  PlayFlipSound();
  // The old face hides while the new one shows. Only the show is awaited, so a flip can finish
  // before the hide has. With no target face the sound and the hide still happen, and the flip
  // then ends at once.
  if (Fenra::UI::UIElement* face = from.Get()) StartTask(face->Hide());
  Fenra::UI::UIElement* face = to.Get();
  if (face == nullptr) co_return;
  Engine::Task<void> shown = face->Show();
  co_await shown;
}

void AnswerSample::StopSelectedAnimation() {
  if (Fenra::UI::Animation::UIAnimation* animation = selectedAnimation.Get()) StartTask(animation->Stop());
}

}  // namespace Fenra::GameMode::Main
