#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/pointer_event_data.h"

namespace Engine::UI {
class Text;
}

namespace FenraStudio::FenraLibs::GDPR {

// On the custom consent panel's sentence: a click on its terms or privacy link opens that page
// (OpenTextLinkAt); a click beside them does nothing. The label is the one on its own node, found
// when the component wakes.
class CustomGdprTermsAndPrivacyText final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  void HandlePointerClick(const Engine::UI::PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  Engine::WeakRef<Engine::UI::Text> _tmp;
};

}  // namespace FenraStudio::FenraLibs::GDPR
