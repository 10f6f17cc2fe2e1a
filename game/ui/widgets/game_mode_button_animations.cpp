/*
 * Lets three buttons play their idle animations in turn, for as long as the loop is on. Play
 * numbers each pass and Pass calls Play again at its end, so the loop is a chain of tasks; after
 * its waits a pass compares its number with the latest.
 */
#include "game/core/game_manager.h"
// clang-format off
#include "game/ui/widgets/game_mode_button_animations.h"
// clang-format on

#include "engine/awaiters.h"
#include "game/ui/widgets/game_mode_button.h"

namespace Fenra {

void GameModeButtonAnimations::Play() {
  isPlaying = true;
  // Raising the number retires older passes. After Play, Stop and Play within a second, pass 1
  // wakes, finds pass_ at 2 and ends.
  StartTask(Pass(++pass_));
}

void GameModeButtonAnimations::Stop() {
  // Cleared before the buttons are stopped, so a pass that resumes meanwhile fails its test and
  // starts no further animation.
  isPlaying = false;
  StartTask(StopButtons());
}

void GameModeButtonAnimations::OnDisable() { Stop(); }

void GameModeButtonAnimations::OnDestroy() { Stop(); }

Engine::Task<void> GameModeButtonAnimations::Pass(int pass) {
  co_await Engine::DelayMs(1000);
  if (!Running(pass)) co_return;
  const Engine::WeakRef<GameModeButton> buttons[] = {mainButton, fastFameButton, wofButton};
  for (const Engine::WeakRef<GameModeButton>& ref : buttons) {
    if (GameModeButton* button = ref.Get()) {
      Engine::Task<void> played = button->PlayIdleAnimation();
      co_await played;
    }
    if (!Running(pass)) co_return;
    co_await Engine::DelayMs(3000);
    if (!Running(pass)) co_return;
  }
  // The new pass begins with its own 1000 ms, so the first button moves about 4000 ms after the
  // third one's turn ends.
  Play();
}

Engine::Task<void> GameModeButtonAnimations::StopButtons() {
  const Engine::WeakRef<GameModeButton> buttons[] = {mainButton, fastFameButton, wofButton};
  for (const Engine::WeakRef<GameModeButton>& ref : buttons) {
    if (GameModeButton* button = ref.Get()) {
      Engine::Task<void> stopped = button->StopIdleAnimation();
      co_await stopped;
    }
  }
}

}  // namespace Fenra
