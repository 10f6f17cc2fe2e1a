#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"

#include <functional>

namespace Fenra {

// A bar that runs its slider from one value to another and reports every value on the way.
class RewardBar : public Engine::Component {
 public:
  using ValueChanged = std::function<void(float value, float minValue, float maxValue)>;

  // Raised on every change of the slider's value while the bar listens to it: (value, slider
  // minimum, slider maximum). Listeners come from the scene data.
  Engine::Event<float, float, float> onValueChanged;
  // The callback of the latest PlayAnimation, called after onValueChanged with the same values.
  ValueChanged onValueChangedAction;
  // The slider the bar drives (scene data).
  Engine::WeakRef<Engine::UI::Slider> slider;

  // Makes the bar's own handler the slider's only listener, then, as work of this bar: sets the
  // slider's range and its value to startValue, tweens the value to targetValue over
  // (targetValue - startValue) / 100 seconds (scaled time, the default ease), waits for the end
  // of that move (so the last value is in place) and calls onComplete. A target below the start gives no negative duration: the value is set
  // to the target at once and onComplete follows at once. A new call stops the previous run.
  void PlayAnimation(int minValue, int maxValue, int startValue, int targetValue, std::function<void()> onComplete = {},
                     ValueChanged onValueChanged = {});

 protected:
  void OnDestroy() override;

 private:
  void HandleValueChanged();
  static Engine::Task<void> Run(Engine::WeakRef<RewardBar> self, unsigned run, int minValue, int maxValue,
                                int startValue, int targetValue, std::function<void()> onComplete);

  Engine::Tweening::Tween move_;
  // Counts the runs; a run that is no longer the latest ends without calling back.
  unsigned runCount_ = 0;
};

}  // namespace Fenra
