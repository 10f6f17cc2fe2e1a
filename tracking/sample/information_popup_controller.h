#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "tracking/sample/ui_base.h"

#include <string>

namespace Engine::UI {
class Text;
}

namespace FenraStudio::FenraTrackingSystem::Sample {

class Button;

// The sample's message popup: a message and one button that closes it, as does a tap outside.
class InformationPopupController final : public UIBase {
 public:
  // Scene values.
  Engine::WeakRef<Sample::Button> _button;
  Engine::WeakRef<Engine::UI::Text> _messageText;
  Engine::WeakRef<Engine::UI::Text> _buttonText;
  // The area outside the popup.
  Engine::WeakRef<Sample::Button> _disabler;

  void Show(const std::string& message, const std::string& buttonTitle);
  void Hide() { IsVisible(false); }
  void OnButtonTapped() { Hide(); }
  // The area outside the popup.
  void OnDisablerTapped() { Hide(); }

  const std::string& MessageText() const;

 protected:
  void Awake() override;

 private:
  Engine::Subscription buttonTapped_;
  Engine::Subscription disablerTapped_;
};

}  // namespace FenraStudio::FenraTrackingSystem::Sample
