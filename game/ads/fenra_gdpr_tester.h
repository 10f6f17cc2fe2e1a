#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace Engine {
class Node;
}
namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::GDPR {

// A debug panel: one button resets the consent SDK's stored consent, two show and hide a tab.
class FenraGdprTester : public Engine::Component {
 public:
  Engine::WeakRef<Fenra::UI::Base::Button> resetConsentButton;
  Engine::WeakRef<Fenra::UI::Base::Button> openSettingsButton;
  Engine::WeakRef<Fenra::UI::Base::Button> closeSettingsButton;
  Engine::WeakRef<Engine::Node> settingsTab;

 protected:
  void Start() override;
};

}  // namespace FenraStudio::FenraLibs::GDPR
