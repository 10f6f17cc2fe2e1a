/*
 * Runs the like-or-dislike exchange as a chain of tasks. A press blocks the listed buttons, starts
 * a clip and starts a task that waits for it; after that a like goes straight to Answer, while a
 * dislike hands over to the shared report form, whose callbacks come back through OnSubmit or
 * OnCancel. The buttons stay blocked across all these steps, so every way out of the chain has to
 * unblock them itself.
 */
#include "game/ui/widgets/rate_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/skeletal_graphic.h"
#include "game/core/resource_manager.h"
#include "game/data/database.h"
#include "game/data/enums.h"
#include "game/data/level_resource.h"
#include "game/ui/base/button.h"
#include "game/ui/widgets/like_canvas.h"
#include "game/util/guard.h"

#include <algorithm>
#include <memory>

namespace Fenra {

namespace {

constexpr const char* kLikeClip = "like";
constexpr const char* kDislikeClip = "dislike";
constexpr int kTrack = 0;

void ShowOf(const Engine::WeakRef<UI::UIElement>& element) {
  if (UI::UIElement* target = element.Get()) target->StartTask(target->Show());
}

void HideOf(const Engine::WeakRef<UI::UIElement>& element) {
  if (UI::UIElement* target = element.Get()) target->StartTask(target->Hide());
}

// Unfreezes the character and starts its clip once from the first pose.
void Play(Engine::UI::SkeletalGraphic* character, const char* clip) {
  if (character == nullptr) return;
  character->SetFreeze(false);
  character->SetAnimation(kTrack, clip, false);
  character->UpdateSkeleton(0);
}

}  // namespace

Engine::Task<void> RateModule::Show() {
  StartTask(UIElement::Show());
  ShowOf(headerElement);
  ShowOf(likeElement);
  ShowOf(dislikeElement);
  // An answer from an earlier round may still be showing, so both messages are hidden each time
  // the widget is shown.
  if (UI::UIElement* message = thanks.Get()) message->StartTask(message->ForceHide());
  if (UI::UIElement* message = glad.Get()) message->StartTask(message->ForceHide());
  if (Engine::UI::SkeletalGraphic* character = like.Get()) {
    Play(character, kLikeClip);
    // Has to follow Play, which unfreezes the character.
    character->SetFreeze(true);
  }
  Play(dislike.Get(), kDislikeClip);
  co_await Engine::NextFrame();
  co_await Engine::NextFrame();
  if (Engine::UI::SkeletalGraphic* character = dislike.Get()) character->SetFreeze(true);
}

void RateModule::SetButtonsClickable(bool clickable) {
  for (const auto& entry : disableOnPlayingAnimation) {
    if (UI::Base::Button* button = entry.Get()) button->canClick = clickable;
  }
}

void RateModule::OnClickLike() {
  SetButtonsClickable(false);
  Play(like.Get(), kLikeClip);
  StartTask(PlayLike());
}

void RateModule::OnClickDislike() {
  SetButtonsClickable(false);
  Play(dislike.Get(), kDislikeClip);
  StartTask(PlayDislike());
}

// Swaps the question for a message. The hides of the header and the like side are started and left
// to run; only the dislike side's hide is awaited, so the message starts after that one. Without a
// dislike element the message starts at once. The buttons are unblocked last.
Engine::Task<void> RateModule::Answer(Engine::WeakRef<UI::UIElement> message) {
  HideOf(headerElement);
  HideOf(likeElement);
  if (UI::UIElement* element = dislikeElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  ShowOf(message);
  SetButtonsClickable(true);
}

Engine::Task<void> RateModule::PlayLike() {
  co_await Engine::DelayMs(kAnimationMs);
  Engine::Task<void> answered = Answer(glad);
  co_await answered;
}

Engine::Task<void> RateModule::PlayDislike() {
  co_await Engine::DelayMs(kAnimationMs);
  // The level-end screen can be left during the animation (its claim buttons are not blocked by
  // it); the form must not open over whatever came next.
  if (!IsActive()) {
    SetButtonsClickable(true);
    co_return;
  }
  LikeCanvas* form = LikeCanvas::Instance();
  if (form == nullptr) {
    SetButtonsClickable(true);
    co_return Guard::Fail("RateModule.OnClickDislike", "the report form is missing");
  }
  // Stays 0 when the lookup below finds no next level; the form then still opens, with an empty
  // list.
  int levelIndex = 0;
  std::vector<std::string> answers = FinishedLevelAnswers(levelIndex);
  form->levelIndex = levelIndex;
  // The form keeps these callbacks after this task has ended, so they hold the widget weakly and
  // do nothing once it is gone.
  const Engine::WeakRef<RateModule> self(this);
  form->onSubmit = [self] {
    if (RateModule* widget = self.Get()) widget->OnSubmit();
  };
  form->onCancel = [self] {
    if (RateModule* widget = self.Get()) widget->OnCancel();
  };
  // The buttons are left blocked here; submitting or cancelling the form unblocks them.
  form->Show(std::move(answers));
}

void RateModule::OnSubmit() { StartTask(Answer(thanks)); }

void RateModule::OnCancel() { SetButtonsClickable(true); }

std::vector<std::string> RateModule::FinishedLevelAnswers(int& levelIndex) {
  constexpr const char* kOperation = "RateModule.OnClickDislike";
  const Database::Database* store = Database::Database::Instance();
  const ResourceManager* resources = ResourceManager::Instance();
  if (store == nullptr || resources == nullptr) {
    return Guard::Fail(kOperation, "the data store or the resource manager is missing", std::vector<std::string>{});
  }
  const auto next = store->NextLevel(::Enums::GameMode::GameMode::Main, "");
  if (next == nullptr) return Guard::Fail(kOperation, "there is no next Main level", std::vector<std::string>{});
  // The finished level is the one before the next: a next index of 8 gives 7. A next index of 0
  // has nothing before it and stays 0.
  levelIndex = std::max(0, next->levelIndex - 1);
  const std::shared_ptr<GameMode::LevelResource> level =
      resources->GetLevelResource(::Enums::GameMode::GameMode::Main, "", levelIndex);
  if (level == nullptr) return {};
  std::vector<std::string> texts;
  const auto answers = level->content.find("answers");
  if (answers == level->content.end() || !answers->is_array()) return texts;
  for (const auto& answer : *answers) {
    const auto text = answer.find("text");
    // Entries that are not objects or have no string "text" are skipped, so the list can be
    // shorter than the content's array.
    if (answer.is_object() && text != answer.end() && text->is_string()) texts.push_back(text->get<std::string>());
  }
  return texts;
}

}  // namespace Fenra
