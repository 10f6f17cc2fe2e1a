/*
 * Drains the streak bar in a repeating show. PlayAnimation reads the saved level and counts down
 * to 0, moving slider and fill colour together and calling showLevel after each step;
 * PlayPanelLoop repeats it between button animations. Both hold weak references across their
 * waits, as the objects may be destroyed meanwhile.
 */
#include "game/modes/fastfame/level_bar_continue_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/tween/ease.h"
#include "engine/tween/slider_tween.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/core/prefs_helper.h"

#include <algorithm>

namespace Fenra::GameMode::FastFame {

using Engine::UI::Image;
using Engine::UI::Slider;

// From a start value of 1, level 3 gives 1 - 0.75 = 0.25 and level 0 gives 1. The early return
// avoids dividing by zero.
float LevelBarContinueModule::ColorProgress(int level, float startValue) {
  if (startValue <= 0) return 1;
  return std::clamp(1.0f - static_cast<float>(level) * kValuePerLevel / startValue, 0.0f, 1.0f);
}

void LevelBarContinueModule::ShowLevel(int level) const {
  if (showLevel) showLevel(level);
}

Engine::Task<void> LevelBarContinueModule::PlayAnimation() {
  const Engine::WeakRef<LevelBarContinueModule> self(this);
  const int start = std::max(PrefsHelper::FastFameLevel(), 0);
  ShowLevel(start);
  // Copied into locals, so that the steps after a wait need no member access before self is
  // checked.
  const Engine::WeakRef<Slider> bar = slider;
  const Engine::WeakRef<Image> fill = barImage;
  float startValue = 0;
  if (Slider* s = bar.Get()) {
    s->SetValue(static_cast<float>(start) * kValuePerLevel);
    // Read back because the slider may limit the value to its range. Without a slider it stays 0,
    // and the fill heads straight for the end colour.
    startValue = s->Value();
  }
  if (Image* image = fill.Get()) image->SetColor(barStartColor);

  // The first pass targets the start level itself, so the full bar holds for 0.35 s; a drain from
  // level 3 takes four passes, 1.4 s.
  for (int level = start; level >= 0; --level) {
    const Engine::Color color =
        Engine::Color::Lerp(barStartColor, barEndColor, ColorProgress(level, startValue));
    if (Image* image = fill.Get()) {
      auto read = [fill] { return fill.Get() != nullptr ? fill.Get()->GetColor() : Engine::Color{}; };
      auto write = [fill](Engine::Color value) {
        if (Image* target = fill.Get()) target->SetColor(value);
      };
      Engine::Tweening::To(read, write, color, kDrainSeconds).SetEase(Engine::Tweening::Ease::Linear).SetLink(image);
    }
    if (Slider* s = bar.Get()) {
      Engine::Tweening::Tween move =
          Engine::Tweening::SliderValue(*s, static_cast<float>(level) * kValuePerLevel, kDrainSeconds);
      move.SetEase(Engine::Tweening::Ease::Linear);
      Engine::Tweening::WaitForCompletion moved(move);
      co_await moved;
    } else {
      // Keeps the same pace for the colour and showLevel when there is no slider.
      co_await Engine::WaitSeconds(kDrainSeconds);
    }
    // ShowLevel uses a member, so the module must still exist.
    if (!self) co_return;
    ShowLevel(level);
  }
}

Engine::Task<void> LevelBarContinueModule::PlayPanelLoop(
    Engine::WeakRef<Engine::Node> parent, Engine::WeakRef<LevelBarContinueModule> bar,
    Engine::WeakRef<Fenra::UI::Animation::UIAnimation> buttonAnimation,
    Engine::WeakRef<Fenra::UI::Animation::UIAnimation> iconAnimation) {
  while (true) {
    const Engine::Node* panel = parent.Get();
    if (panel == nullptr || !panel->ActiveInHierarchy()) co_return;
    if (LevelBarContinueModule* module = bar.Get()) {
      Engine::Task<void> drained = module->PlayAnimation();
      co_await drained;
    }
    if (Fenra::UI::Animation::UIAnimation* icon = iconAnimation.Get()) icon->PlayAsync();
    Engine::Task<void> pressed = Fenra::UI::Animation::UIAnimation::PlayIfAlive(buttonAnimation);
    co_await pressed;
    // This pause also keeps the loop from spinning when the bar and the animations are missing.
    co_await Engine::DelayMs(800);
  }
}

}  // namespace Fenra::GameMode::FastFame
