#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <vector>

namespace Engine::UI {
class Slider;
}

namespace Fenra::GameMode::FastFame {

class MultiplierModule;
class StepSample;

// The streak bar of the entry screen: a slider that counts kStepValue per streak level, one
// marker per level and the multiplier label. Each Initialize moves the bar from the level it
// showed last to the saved streak level (PrefsHelper::FastFameLevel), one level at a time.
class LevelBar : public Engine::Component {
 public:
  // The slider value of one streak level: four levels fill a slider whose range ends at 1.
  static constexpr float kStepValue = 0.25f;
  // Waits and lengths of the walk.
  static constexpr double kStartDelayMs = 10;
  static constexpr double kWalkDelayMs = 500;
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kUnfillSeconds = 0.5f;

  // Scene data.
  std::vector<Engine::WeakRef<StepSample>> stepSamples;
  Engine::WeakRef<Engine::UI::Slider> slider;
  Engine::WeakRef<MultiplierModule> multiplierModule;

  // True while the bar animates.
  bool playingAnimation = false;
  // The streak level the bar showed last; 0 when the bar is made.
  int lastFastFameLevel = 0;

  // After 10 ms the bar shows lastFastFameLevel (markers, slider, label). When the saved level
  // differs, after 500 ms more it walks there: each level up tweens the slider over 1 s and plays
  // the fill sound, each level down over 0.5 s with the unfill sound, and each step lays out the
  // markers and starts the label. Completes when the walk has ended (lastFastFameLevel is then the
  // saved level and playingAnimation false). A later Initialize supersedes a running one, which
  // stops at its next step; the new walk starts from the level the bar reached.
  Engine::Task<void> Initialize();

  // Marker i (from 0) gets Initalize(i + 1, i < level, i == level); missing markers are skipped
  // with an error.
  void LayOutMarkers(int level) const;

 protected:
  void OnDestroy() override;

 private:
  void SetSliderValue(float value) const;
  // Starts the label's Initialize as work of the label.
  void StartMultiplier(int level) const;

  std::uint64_t run_ = 0;
  Engine::Tweening::Tween move_;
};

}  // namespace Fenra::GameMode::FastFame
