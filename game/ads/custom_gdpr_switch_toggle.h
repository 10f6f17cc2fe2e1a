#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

#include <string>

namespace Engine::UI {
class Image;
class RectTransform;
}
namespace Fenra::UI::Base {
class Toggle;
}

namespace FenraStudio::FenraLibs::GDPR {

// The do-not-sell switch of the custom panel, bound to the consent manager's do-not-sell choice:
// on, it shows `onBackground` and moves the knob to the mirror of its place; off, `offBackground`
// and the knob back. It takes the saved choice when it starts, which writes nothing; each change
// the player makes is saved. The toggle is the one on its node.
class CustomGdprSwitchToggle : public Engine::Component {
 public:
  Engine::WeakRef<Engine::UI::RectTransform> handle;
  Engine::WeakRef<Engine::UI::Image> backgroundImage;
  std::string onBackground;
  std::string offBackground;

  void OnSwitch(bool on);

 protected:
  void Start() override;

 private:
  Engine::WeakRef<Fenra::UI::Base::Toggle> _toggle;
  Engine::Vector2 _handlePosition{};
};

}  // namespace FenraStudio::FenraLibs::GDPR
