#pragma once

#include "engine/object.h"
#include "game/scenes/ad_demo/demo_ui_base.h"
#include "engine/singleton_behaviour.h"

#include <string>

namespace Engine::UI {
class Text;
}
namespace Fenra::UI::Base {
class Button;
}

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// The demo's message popup: a message and one button that closes it. The first popup created is
// the instance; a later one destroys its own object.
class InformationPopupController
    : public SingletonBehaviour<InformationPopupController, SingleInstanceRule::FirstWins, DemoUIBase> {
 public:
  static InformationPopupController* Instance() { return instance; }

  // Scene data.
  Engine::WeakRef<Fenra::UI::Base::Button> _button;
  Engine::WeakRef<Engine::UI::Text> _messageText;
  Engine::WeakRef<Engine::UI::Text> _buttonText;

  // Sets the message and the button's title and shows the popup.
  void Show(const std::string& message, const std::string& buttonTitle);
  void Hide();
  void OnButtonTapped();
  // Bound in the scene to the area around the popup.
  void OnDisablerTapped();

 protected:
  void OnSingletonAwake() override;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
