#pragma once

#include "engine/component.h"
#include "engine/ui/pointer_event_data.h"

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

// On the standalone region panel's description: a click on one of its links opens that page
// (GDPR::OpenTextLinkAt, with the label on its own node at the time of the click); a click beside
// them does nothing.
class GdprTermsAndPrivacyTextScript final : public Engine::Component, public Engine::UI::IPointerClickHandler {
 public:
  void HandlePointerClick(const Engine::UI::PointerEventData& data) override;
};

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
