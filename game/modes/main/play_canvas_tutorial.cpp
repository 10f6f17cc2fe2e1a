// The tutorial script of the Main play screen: the first level's steps around its picks, the skip
// offered with the first of them, and the steps that introduce each booster on its level.
#include "game/modes/main/play_canvas.h"

#include "game/core/tutorial_step_ids.h"
#include "game/tutorial/tutorial_manager.h"

#include <string>
#include <string_view>
#include <utility>

namespace Fenra::GameMode::Main {
namespace {

namespace Steps = Fenra::TutorialStepIds;

bool CanShowTutorial(std::string_view id) {
  const TutorialManager* tutorial = TutorialManager::Instance();
  return tutorial != nullptr && tutorial->CanShowTutorial(std::string(id));
}

// Shows the step when it can show; with waitHide completes once it has been hidden.
Engine::Task<void> ShowTutorial(std::string id, bool waitHide) {
  TutorialManager* tutorial = TutorialManager::Instance();
  if (tutorial == nullptr) co_return;
  Engine::Task<void> shown = tutorial->ShowTutorial(std::move(id), waitHide);
  co_await shown;
}

// A step shown as work of the overlay, not waited for.
void StartTutorial(std::string_view id) {
  if (TutorialManager* tutorial = TutorialManager::Instance()) {
    tutorial->StartTask(tutorial->ShowTutorial(std::string(id), false));
  }
}

Engine::Task<void> HideTutorial(std::string id) {
  TutorialManager* tutorial = TutorialManager::Instance();
  if (tutorial == nullptr) co_return;
  Engine::Task<void> hidden = tutorial->HideTutorial(std::move(id));
  co_await hidden;
}

// Shows the step until the player hides it, then hides it by id once more (the opening steps).
Engine::Task<void> ShowUntilHidden(std::string_view id) {
  Engine::Task<void> shown = ShowTutorial(std::string(id), true);
  co_await shown;
  Engine::Task<void> hidden = HideTutorial(std::string(id));
  co_await hidden;
}

}  // namespace

Engine::Task<void> PlayCanvas::PlayOpeningTutorial(Work work) {
  if (CanShowTutorial(Steps::LevelStep1)) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
      const Engine::WeakRef<PlayCanvas> self(this);
      tutorial->onClickSkipTutorial = [self] {
        if (PlayCanvas* canvas = self.Get()) canvas->SkipTutorial();
      };
      tutorial->ShowHideSkipButton(true);
    }
    Engine::Task<void> first = ShowUntilHidden(Steps::LevelStep1);
    co_await first;
    if (work.Ended()) co_return;
  }
  if (CanShowTutorial(Steps::LevelStep2)) {
    Engine::Task<void> second = ShowUntilHidden(Steps::LevelStep2);
    co_await second;
    if (work.Ended()) co_return;
  }
  // Up until the next pick hides it.
  if (CanShowTutorial(Steps::LevelStep3)) StartTutorial(Steps::LevelStep3);

  const int level = LevelIndex();
  if (level == BoosterAppearLevel(ItemType::Hint_Remove)) StartTutorial(Steps::HintRemoveStep1);
  if (level == BoosterAppearLevel(ItemType::Hint_Double_Point)) StartTutorial(Steps::HintDoubleStep1);
  if (level == BoosterAppearLevel(ItemType::Hint_Fifty_Fifty)) StartTutorial(Steps::HintFiftyFiftyStep1);
}

Engine::Task<void> PlayCanvas::HidePickTutorials() {
  for (const std::string_view id : {Steps::LevelStep3, Steps::LevelStep6, Steps::LevelStep8}) {
    Engine::Task<void> hidden = HideTutorial(std::string(id));
    co_await hidden;
  }
}

Engine::Task<void> PlayCanvas::ShowCorrectPickTutorial() {
  for (const std::string_view id : {Steps::LevelStep4, Steps::LevelStep7}) {
    if (!CanShowTutorial(id)) continue;
    Engine::Task<void> shown = ShowTutorial(std::string(id), true);
    co_await shown;
    break;
  }
}

Engine::Task<void> PlayCanvas::ShowWrongPickTutorial() {
  if (!CanShowTutorial(Steps::LevelStep9)) co_return;
  Engine::Task<void> shown = ShowTutorial(std::string(Steps::LevelStep9), true);
  co_await shown;
}

Engine::Task<void> PlayCanvas::ShowAfterPickTutorial(Work work) {
  if (CanShowTutorial(Steps::LevelStep5)) {
    Engine::Task<void> shown = ShowTutorial(std::string(Steps::LevelStep5), true);
    co_await shown;
    if (work.Ended()) co_return;
  }
  // Steps 6 and 8 stay up until the next pick hides them.
  if (CanShowTutorial(Steps::LevelStep6)) {
    StartTutorial(Steps::LevelStep6);
  } else if (CanShowTutorial(Steps::LevelStep8)) {
    StartTutorial(Steps::LevelStep8);
  } else if (CanShowTutorial(Steps::LevelStep10)) {
    Engine::Task<void> tenth = ShowTutorial(std::string(Steps::LevelStep10), true);
    co_await tenth;
    if (work.Ended() || !CanShowTutorial(Steps::LevelStep11)) co_return;
    Engine::Task<void> eleventh = ShowTutorial(std::string(Steps::LevelStep11), true);
    co_await eleventh;
  }
}

void PlayCanvas::ShowExtraMoveTutorial() const {
  if (LevelIndex() < BoosterAppearLevel(ItemType::Hint_Extra_Move)) return;
  if (CanShowTutorial(Steps::HintExtraStep1)) StartTutorial(Steps::HintExtraStep1);
}

void PlayCanvas::SkipTutorial() { StartTask(PlaySuccessAnimation()); }

void PlayCanvas::WithdrawTutorialSkip() {
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->WithdrawSkip();
}

}  // namespace Fenra::GameMode::Main
