/*
 * Builds the privacy panel in code on top of a popup shell: header, linked sentence, do-not-sell
 * row and accept button, with each part's reference stored in the CustomGdpr or
 * CustomGdprSwitchToggle component that drives it. The texts are left for CustomGdpr::Open to fill
 * in, and the finished tree is returned hidden.
 */
#include "game/ads/custom_gdpr_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/custom_gdpr.h"
#include "game/ads/custom_gdpr_switch_toggle.h"
#include "game/ads/custom_gdpr_terms_and_privacy_text.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/util/guard.h"

namespace FenraStudio::FenraLibs::GDPR {
namespace {

namespace Prefab = Fenra::Prefab;

// Above every popup of the game: it stands between the player and the ads.
constexpr int kSortingOrder = 170;
constexpr Engine::Vector2 kPanelSize{960, 1250};

}  // namespace

CustomGdpr* BuildCustomGdpr(Engine::Node* parent) {
  if (parent == nullptr) {
    Fenra::Guard::Fail("BuildCustomGdpr", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "CustomGdpr", kSortingOrder, "", kPanelSize);
  auto* panel = shell.root->AddComponent<CustomGdpr>();
  panel->headerText = shell.title;
  Engine::UI::Text* description =
      Prefab::AddPanelText(shell.panel, "Description", "", 44, Prefab::kBodyText, {0, -420}, {860, 460});
  panel->descriptionText = description;
  // Its terms and privacy links open their pages.
  description->SetRaycastTarget(true);
  // The click handler looks for its label on its own node, so it has to sit on the description's
  // node.
  description->GetNode()->AddComponent<CustomGdprTermsAndPrivacyText>();
  Engine::Node* row = Prefab::AddCenteredNode(shell.panel, "DoNotSell", {0, -180}, {860, 160});
  panel->consentText = Prefab::AddPanelText(row, "Label", "", 40, Prefab::kTextOnLight, {-90, -80}, {640, 150});
  // The do-not-sell switch: a track and a knob placed left of its centre, mirrored when on.
  Engine::Node* track = Prefab::AddCenteredNode(row, "Switch", {340, 0}, {160, 80});
  auto* trackImage = track->AddComponent<Engine::UI::Image>();
  trackImage->SetSprite(Prefab::kRoundedSprite);
  trackImage->SetColor(Prefab::kSecondaryButton);
  track->AddComponent<Fenra::UI::Base::Toggle>();
  // The knob's place here is its off position. CustomGdprSwitchToggle negates it for on, so -40
  // becomes 40; with a knob 70 wide on a track 160 wide, both places stay inside the track.
  Engine::Node* knob = Prefab::AddCenteredNode(track, "Handle", {-40, 0}, {70, 70});
  knob->AddComponent<Engine::UI::Image>()->SetSprite(Prefab::kRoundedSprite);
  // It finds the Toggle on its own node, so both components belong on the track.
  auto* toggle = track->AddComponent<CustomGdprSwitchToggle>();
  toggle->handle = Engine::UI::RectTransform::Of(knob);
  toggle->backgroundImage = trackImage;
  // Both states use the same sprite, so only the knob's place tells on from off.
  toggle->onBackground = Prefab::kRoundedSprite;
  toggle->offBackground = Prefab::kRoundedSprite;
  Fenra::UI::Base::Button* accept =
      Prefab::AddPanelButton(shell.panel, "AcceptButton", "", Prefab::kPrimaryButton, {0, 130}, {720, 150});
  panel->acceptButton = accept;
  // The button's text is its child named "Label". If there is none, acceptText stays unset and
  // Open skips it.
  if (Engine::Node* label = accept->GetNode()->FindChild("Label")) {
    panel->acceptText = label->GetComponent<Engine::UI::Text>();
  }
  shell.root->SetActive(false);
  return panel;
}

}  // namespace FenraStudio::FenraLibs::GDPR
