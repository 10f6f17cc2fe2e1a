#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "tracking/sample/app.h"

#include <cstdint>

namespace Engine::UI {
class Text;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

class Toggle;

// One app toggle of the main layout: which app the sample acts as. When it wakes it takes the
// toggle of its own object, puts it into the toggle group of its object or its nearest parent
// that has one, and passes every change on through TrackerAppToggleToggled.
class TrackerAppToggleController final : public Engine::Component {
 public:
  // Raised with the controller and its new state at every change of any app toggle.
  static inline Engine::Event<TrackerAppToggleController*, bool> TrackerAppToggleToggled;

  // Scene values.
  Engine::WeakRef<Engine::UI::Text> _toggleText;
  Engine::WeakRef<Sample::Toggle> _toggle;

  std::int32_t TrackerAppId = 0;

  // Stores the app and shows its name.
  void Init(App app);

  bool IsOn() const;
  void IsOn(bool on);

  void OnToggleValueChanged(bool on);

 protected:
  void Awake() override;

 private:
  Engine::Subscription valueChanged_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
