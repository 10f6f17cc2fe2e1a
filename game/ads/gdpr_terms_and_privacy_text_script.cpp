/*
 * Passes a click's position and the label on the same node to the shared link opener, along with a
 * name for this handler.
 */
#include "game/ads/gdpr_terms_and_privacy_text_script.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/ads/text_link_opener.h"

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

void GdprTermsAndPrivacyTextScript::HandlePointerClick(const Engine::UI::PointerEventData& data) {
  GDPR::OpenTextLinkAt(GetNode()->GetComponent<Engine::UI::Text>(), data.position,
                       "GdprTermsAndPrivacyTextScript.OnPointerClick");
}

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
