/*
 * Fills in the message popup's two texts and shows or hides it through the base class's canvas
 * switch. Presses on the button and on the dim both end in Hide.
 */
#include "game/scenes/ad_demo/information_popup_controller.h"

#include "engine/ui/text.h"
#include "game/ui/base/button.h"

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

void InformationPopupController::OnSingletonAwake() {
  Fenra::UI::Base::Button* button = _button.Get();
  // The button has to be assigned before this component wakes; without one at that moment no
  // listener is added.
  if (button == nullptr) return;
  button->AddClickListener([self = Engine::WeakRef<InformationPopupController>(this)] {
    if (InformationPopupController* popup = self.Get()) popup->OnButtonTapped();
  });
}

void InformationPopupController::Show(const std::string& message, const std::string& buttonTitle) {
  // The texts are set before the canvas is shown, so an earlier message is not seen first. A
  // missing text is skipped and the popup still opens.
  if (Engine::UI::Text* text = _messageText.Get()) text->SetText(message);
  if (Engine::UI::Text* text = _buttonText.Get()) text->SetText(buttonTitle);
  SetIsVisible(true);
}

void InformationPopupController::Hide() { SetIsVisible(false); }

void InformationPopupController::OnButtonTapped() { Hide(); }

void InformationPopupController::OnDisablerTapped() { Hide(); }

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
