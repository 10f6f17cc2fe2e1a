/*
 * Walks the streak bar from the level it last showed to the saved one. Initialize drives
 * everything: it draws the old level, then for each step tweens the slider, plays a sound and
 * refreshes markers and label. Overlapping calls are told apart by run_, which each call raises
 * and compares after every wait.
 */
#include "game/modes/fastfame/level_bar.h"

#include "engine/awaiters.h"
#include "engine/tween/slider_tween.h"
#include "engine/ui/slider.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/modes/fastfame/multiplier_module.h"
#include "game/modes/fastfame/step_sample.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::FastFame {
namespace {

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

}  // namespace

// Stops a tween still under way, so it does not outlive the bar.
void LevelBar::OnDestroy() { move_.Kill(); }

void LevelBar::LayOutMarkers(int level) const {
  for (std::size_t i = 0; i < stepSamples.size(); ++i) {
    StepSample* marker = stepSamples[i].Get();
    if (marker == nullptr) {
      Guard::Fail("LevelBar.LayOutMarkers", "marker " + std::to_string(i) + " is missing");
      continue;
    }
    const int position = static_cast<int>(i);
    // At level 2, markers 1 and 2 are reached, marker 3 is current and the later ones are neither.
    marker->Initalize(position + 1, position < level, position == level);
  }
}

void LevelBar::SetSliderValue(float value) const {
  if (Engine::UI::Slider* bar = slider.Get()) {
    bar->SetValue(value);
  } else {
    Guard::Fail("LevelBar.Initialize", "the slider is missing");
  }
}

void LevelBar::StartMultiplier(int level) const {
  MultiplierModule* module = multiplierModule.Get();
  if (module == nullptr) return Guard::Fail("LevelBar.Initialize", "the multiplier module is missing");
  module->StartTask(module->Initialize(level));
}

Engine::Task<void> LevelBar::Initialize() {
  // A superseded run sees a different run_ after its wait and returns without clearing
  // playingAnimation, which now belongs to the newer run.
  const std::uint64_t run = ++run_;
  move_.Kill();
  playingAnimation = true;
  int level = lastFastFameLevel;
  co_await Engine::DelayMs(kStartDelayMs);
  if (run != run_) co_return;
  LayOutMarkers(level);
  SetSliderValue(static_cast<float>(level) * kStepValue);
  StartMultiplier(level);

  if (level != PrefsHelper::FastFameLevel()) {
    co_await Engine::DelayMs(kWalkDelayMs);
    if (run != run_) co_return;
    // Read again because the saved level may have changed during the delay; the walk then keeps
    // this target.
    const int target = PrefsHelper::FastFameLevel();
    while (level != target) {
      const bool up = level < target;
      level += up ? 1 : -1;
      // From level 1 to 3 the slider goes 0.25, 0.5, 0.75 in two tweens of 1 s. Without a slider
      // the steps follow each other with no wait.
      if (Engine::UI::Slider* bar = slider.Get()) {
        move_ = Engine::Tweening::SliderValue(*bar, static_cast<float>(level) * kStepValue,
                                              up ? kFillSeconds : kUnfillSeconds);
        move_.SetLink(this);
        Engine::Tweening::WaitForCompletion moved(move_);
        co_await moved;
        if (run != run_) co_return;
      }
      PlaySound(up ? SoundType::SFX_UI_FastFame_Win_LevelEnd_Fill_Progressbar
                   : SoundType::SFX_UI_FastFame_Lose_LevelEnd_ProgressBar_Unfill);
      LayOutMarkers(level);
      StartMultiplier(level);
      // Stored at each step, so that a superseding run starts from the level reached.
      lastFastFameLevel = level;
    }
  }
  lastFastFameLevel = PrefsHelper::FastFameLevel();
  playingAnimation = false;
}

}  // namespace Fenra::GameMode::FastFame
