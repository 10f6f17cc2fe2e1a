/*
 * Fills the privacy panel's labels and shows or hides its node. Open reads the language and both
 * links anew each time and sets the texts before the node becomes visible; the accept button,
 * wired in Start, does no more than call Close.
 */
#include "game/ads/custom_gdpr.h"

#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui/text.h"
#include "game/ads/gdpr_texts.h"
#include "game/ui/base/button.h"

namespace FenraStudio::FenraLibs::GDPR {
namespace {

// A label that was not set or no longer exists is skipped.
void Fill(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* target = label.Get()) target->SetText(text);
}

}  // namespace

void CustomGdpr::Start() {
  if (Fenra::UI::Base::Button* button = acceptButton.Get()) {
    // The button's listener may outlive the panel, so it holds it weakly.
    const Engine::WeakRef<CustomGdpr> self(this);
    button->ClickEvent().AddListener([self] {
      if (CustomGdpr* panel = self.Get()) panel->Close();
    });
  }
}

void CustomGdpr::Open() {
  const Engine::Settings& settings = Engine::Settings::Current();
  const GdprPanelTexts texts =
      CustomPanelTexts(PanelLanguageName(), settings.GetString("termsUrl"), settings.GetString("privacyUrl"));
  Fill(headerText, texts.header);
  Fill(descriptionText, texts.description);
  Fill(acceptText, texts.accept);
  Fill(consentText, texts.doNotSell);
  GetNode()->SetActive(true);
}

void CustomGdpr::Close() { GetNode()->SetActive(false); }

}  // namespace FenraStudio::FenraLibs::GDPR
