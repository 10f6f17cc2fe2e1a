/*
 * Runs the quit question as a coroutine that polls: Show opens the panel and then reads flags
 * every 100 ms, while the click handlers go through Choose, which records the answer and hides the
 * panel. The panel's active flag doubles as the open state, so hiding it from elsewhere also ends
 * the wait. Hide undoes both things Show set up, the back-key action and the active panel.
 */
#include "game/modes/fastfame/quit_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/modes/fastfame/level_bar_continue_module.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/util/guard.h"

namespace Fenra::GameMode::FastFame {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;

bool QuitModule::Showing() const {
  const Engine::Node* panel = parent.Get();
  return panel != nullptr && panel->ActiveSelf();
}

Engine::Task<bool> QuitModule::Show() {
  const Engine::WeakRef<QuitModule> self(this);
  // The flags outlive a showing, so they are cleared here; a leftover hasSelect would answer the
  // new question at its first poll.
  hasClickButton = false;
  hasSelect = false;
  quit = false;
  if (parent.Get() == nullptr) co_return Fenra::Guard::Fail("QuitModule.Show", "the panel is missing", false);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  const bool streak = PrefsHelper::FastFameLevel() > 0;
  if (Engine::Node* lose = loseLevelObjects.Get()) lose->SetActive(streak);
  if (Engine::Node* lose = loseTicketObjects.Get()) lose->SetActive(!streak);
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    buttons->AddEventToBackButton(BackAction::Of(this, &QuitModule::OnClickCancel));
  }
  if (Engine::Node* panel = parent.Get()) panel->SetActive(true);
  if (streak) StartTask(PlayAnimation());
  while (true) {
    co_await Engine::DelayMs(100);
    if (!self) co_return false;
    // The choice is tested before Showing because Choose also hides the panel; in the other order
    // a confirmed quit would come back as false.
    if (hasSelect) co_return quit;
    if (!Showing()) co_return false;
  }
}

void QuitModule::OnClickOk() { Choose(true); }

void QuitModule::OnClickCancel() { Choose(false); }

void QuitModule::Choose(bool quitRun) {
  // The first click wins, so a second one cannot change the answer before the next poll reads it.
  if (hasClickButton) return;
  hasClickButton = true;
  hasSelect = true;
  quit = quitRun;
  Hide();
}

void QuitModule::Close() {
  if (!Showing()) return;
  // Blocks later clicks but leaves hasSelect false, so Show ends through its Showing test.
  hasClickButton = true;
  Hide();
}

void QuitModule::Hide() {
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(BackAction::Of(this, &QuitModule::OnClickCancel));
  }
  if (Engine::Node* panel = parent.Get()) panel->SetActive(false);
}

Engine::Task<void> QuitModule::PlayAnimation() {
  Engine::Task<void> loop =
      LevelBarContinueModule::PlayPanelLoop(parent, levelBarContinueModule, continueButtonAnimation, {});
  co_await loop;
}

}  // namespace Fenra::GameMode::FastFame
