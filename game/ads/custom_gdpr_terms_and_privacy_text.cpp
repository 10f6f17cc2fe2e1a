/*
 * Finds the text label on its own node when it wakes and hands it, with the position of each
 * click, to OpenTextLinkAt.
 */
#include "game/ads/custom_gdpr_terms_and_privacy_text.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/ads/text_link_opener.h"

namespace FenraStudio::FenraLibs::GDPR {

void CustomGdprTermsAndPrivacyText::Awake() { _tmp = GetNode()->GetComponent<Engine::UI::Text>(); }

void CustomGdprTermsAndPrivacyText::HandlePointerClick(const Engine::UI::PointerEventData& data) {
  OpenTextLinkAt(_tmp.Get(), data.position, "CustomGdprTermsAndPrivacyText.OnPointerClick");
}

}  // namespace FenraStudio::FenraLibs::GDPR
