/*
 * Fills the popup's two texts before making it visible. Awake connects the button and the area
 * around the popup to handlers that both end in Hide.
 */
#include "tracking/sample/information_popup_controller.h"

#include "engine/ui/text.h"
#include "tracking/sample/button.h"

namespace FenraStudio::FenraTrackingSystem::Sample {

void InformationPopupController::Awake() {
  if (Sample::Button* button = _button.Get()) buttonTapped_ = button->onClick.Subscribe([this] { OnButtonTapped(); });
  if (Sample::Button* disabler = _disabler.Get()) {
    disablerTapped_ = disabler->onClick.Subscribe([this] { OnDisablerTapped(); });
  }
}

void InformationPopupController::Show(const std::string& message, const std::string& buttonTitle) {
  if (Engine::UI::Text* text = _messageText.Get()) text->SetText(message);
  if (Engine::UI::Text* text = _buttonText.Get()) text->SetText(buttonTitle);
  // Comes last, so the popup does not appear with the previous message.
  IsVisible(true);
}

const std::string& InformationPopupController::MessageText() const {
  // Static, because the method returns a reference: a local string would be gone by the time the
  // caller reads it.
  static const std::string kNone;
  const Engine::UI::Text* text = _messageText.Get();
  return text != nullptr ? text->GetText() : kNone;
}

}  // namespace FenraStudio::FenraTrackingSystem::Sample
