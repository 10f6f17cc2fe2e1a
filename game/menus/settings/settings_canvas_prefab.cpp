/*
 * Builds the settings popup inside a popup shell and connects each control to a SettingsCanvas
 * handler. The helpers create a node, give it a look and bind its press, and the builder stores
 * the results in the fields that the popup later uses to redraw toggles and hide buttons. Toggle
 * fields hold buttons, because their look changes; link fields hold nodes, because only their
 * visibility does. The popup part is switched off as the last step and appears through
 * SettingsCanvas::Show.
 */
#include "game/menus/settings/settings_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/privacy_settings_button.h"
#include "game/menus/settings/settings_canvas.h"
#include "game/menus/settings/settings_switch_prefab.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>
#include <utility>
#include <vector>

namespace Fenra {
namespace {

// Over the main menu and the daily reward (115), under the popups it opens over itself.
constexpr int kSortingOrder = 118;
// Row offsets count from the panel's centre, so y runs from 820 at the top edge to -820 at the
// bottom. The 860 wide toggle rows leave 50 free on each side.
constexpr Engine::Vector2 kPanelSize{960, 1640};
constexpr Engine::Color kNoticePlate{0.16f, 0.17f, 0.24f, 0.92f};

using Handler = void (SettingsCanvas::*)();

// Binds a press of the button, in any of its looks, to the handler of the popup.
void Bind(UI::Base::Button* button, SettingsCanvas* popup, Handler handler) {
  // The listeners hold the popup weakly, so a press after its destruction finds null and does
  // nothing.
  const Engine::WeakRef<SettingsCanvas> target(popup);
  const auto call = [target, handler] {
    if (SettingsCanvas* self = target.Get()) (self->*handler)();
  };
  button->AddClickListener(call);
  // A toggle that is off wears the look Passive, whose presses arrive through this second event.
  // Without it, a toggle turned off could not be turned on again.
  button->PassiveClickEvent().AddListener(call);
}

// A row with its caption on the left and its switch on the right.
UI::Base::Button* AddToggleRow(Engine::Node* panel, const char* name, std::string caption, float y,
                               SettingsCanvas* popup, Handler handler) {
  // From the row's centre the label spans -410 to 170 and the switch 210 to 410, which leaves 40
  // between them.
  Engine::Node* row = Prefab::AddCenteredNode(panel, name, {0, y}, {860, 120});
  Prefab::AddLabelAt(row, "Label", {-120, 0}, {580, 110}, std::move(caption), 56, Prefab::kTextOnLight);
  // Active and Passive are the states SettingsCanvas asks for when it draws a toggle, so the two
  // places have to change together.
  UI::Base::Button* toggle =
      Prefab::AddSwitch(row, "Toggle", {310, 0}, Enums::UI::State::Active, Enums::UI::State::Passive);
  Bind(toggle, popup, handler);
  return toggle;
}

// Returns the node rather than the button, since the popup needs it only to show or hide the whole
// control.
Engine::Node* AddLinkButton(Engine::Node* panel, const char* name, std::string caption, Engine::Color color,
                            Engine::Vector2 offset, Engine::Vector2 size, float fontSize, SettingsCanvas* popup,
                            Handler handler) {
  Engine::Node* node = Prefab::AddCenteredNode(panel, name, offset, size);
  UI::Base::Button* button = Prefab::MakeCaptionedButton(node, color, std::move(caption), fontSize);
  Bind(button, popup, handler);
  return node;
}

// A button whose caption is a name that reads the same in every language (never translated).
Engine::Node* AddNamedLinkButton(Engine::Node* panel, const char* name, std::string caption, Engine::Vector2 offset,
                                 Engine::Vector2 size, SettingsCanvas* popup, Handler handler) {
  // Put together by hand with a plain label instead of MakeCaptionedButton, which is what keeps
  // the name out of translation.
  Engine::Node* node = Prefab::AddCenteredNode(panel, name, offset, size);
  Prefab::AddButtonFace(node, Prefab::kBackButton);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::Node* label = node->AddChild("Label");
  Prefab::Stretch(label);
  UI::Base::Button::ButtonState look;
  look.text = Prefab::AddPlainLabel(label, std::move(caption), 36, Prefab::kTextOnDark);
  // The single look refers to the label, so the label has to exist before the states are set.
  button->SetStates({look});
  Bind(button, popup, handler);
  return node;
}

}  // namespace

SettingsCanvas* BuildSettingsCanvas(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildSettingsCanvas", "the parent is missing", nullptr);
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "SettingsCanvas", kSortingOrder, "Settings", kPanelSize);
  // The component goes on the shell's root, while only the popup part is switched off at the end,
  // so closing the popup does not switch the component off.
  auto* popup = shell.root->AddComponent<SettingsCanvas>();
  // Show and Hide do nothing but report a failure while this is unset.
  popup->uiElement = shell.element;
  Engine::Node* panel = shell.panel;

  // The four rows are 130 apart and 120 high, which leaves a gap of 10.
  popup->musicButton = AddToggleRow(panel, "MusicRow", "Music", 560, popup, &SettingsCanvas::OnClickMusic);
  popup->soundButton = AddToggleRow(panel, "SoundRow", "Sound Effects", 430, popup, &SettingsCanvas::OnClickSound);
  popup->vibrationButton =
      AddToggleRow(panel, "VibrationRow", "Vibration", 300, popup, &SettingsCanvas::OnClickVibration);
  popup->notificationsButton =
      AddToggleRow(panel, "NotificationsRow", "Notifications", 170, popup, &SettingsCanvas::OnClickNotifications);

  // The node is not kept: this button opens another popup and has no address that could be empty,
  // so it is never hidden.
  AddLinkButton(panel, "LanguageButton", "Language", Prefab::kPrimaryButton, {0, 20}, {600, 120}, 52, popup,
                &SettingsCanvas::OnClickLanguage);
  // Support and Share span -420 to -20 and 20 to 420, a pair with 40 between them.
  popup->supportButton = AddLinkButton(panel, "SupportButton", "Support", Prefab::kPlainButton, {-220, -140},
                                       {400, 120}, 52, popup, &SettingsCanvas::OnClickSupport);
  popup->shareButton = AddLinkButton(panel, "ShareButton", "Share", Prefab::kAccentOrange, {220, -140}, {400, 120},
                                     52, popup, &SettingsCanvas::OnClickShare);

  // The maker's pages on three named social networks (their names read the same in every language)
  // and on a fourth, its community page.
  struct Social {
    const char* name;
    const char* caption;
    float x;
    Handler handler;
  };
  // The fields are filled by index further down, so the order of these entries is part of the
  // contract. The x values step by 220, and with a width of 200 that leaves 20 between buttons.
  const std::vector<Social> socials = {
      {"TwitterButton", "Twitter", -330, &SettingsCanvas::OnClickTwitter},
      {"TiktokButton", "TikTok", -110, &SettingsCanvas::OnClickTiktok},
      {"InstagramButton", "Instagram", 110, &SettingsCanvas::OnClickInstagram},
  };
  std::vector<Engine::Node*> socialNodes;
  for (const Social& social : socials) {
    socialNodes.push_back(
        AddNamedLinkButton(panel, social.name, social.caption, {social.x, -300}, {200, 110}, popup, social.handler));
  }
  // Index 0, 1 and 2 follow the list above; a new or moved entry there needs the same change here.
  popup->twitterButton = socialNodes[0];
  popup->tiktokButton = socialNodes[1];
  popup->instagramButton = socialNodes[2];
  // This caption is an ordinary word and not a name, so it uses the captioned button. Its x of 330
  // continues the step of 220 as the fourth place in the row.
  popup->socialPageButton = AddLinkButton(panel, "SocialPageButton", "Community", Prefab::kBackButton, {330, -300},
                                          {200, 110}, 36, popup, &SettingsCanvas::OnClickSocialPage);

  popup->privacyButton = AddLinkButton(panel, "PrivacyButton", "Privacy Policy", Prefab::kSecondaryButton,
                                       {-300, -450}, {280, 110}, 34, popup, &SettingsCanvas::OnClickPrivacy);
  popup->termsButton = AddLinkButton(panel, "TermsButton", "Terms of Use", Prefab::kSecondaryButton, {0, -450},
                                     {280, 110}, 34, popup, &SettingsCanvas::OnClickTerms);
  // The way back into the privacy choices; labelled in the device's language, hidden when none
  // applies.
  Engine::Node* privacySettings = Prefab::AddCenteredNode(panel, "PrivacySettingsButton", {300, -450}, {280, 110});
  Prefab::MakeCaptionedButton<UI::Base::Button>(privacySettings, Prefab::kSecondaryButton, "", 34);
  // No handler is bound here and the popup keeps no reference to this node; ShowLinkButtons does
  // not touch it either.
  privacySettings->AddComponent<FenraStudio::FenraLibs::GDPR::PrivacySettingsButton>();

  // With a height of 100 the notice spans -635 to -535, just below the row above, which ends at
  // -505.
  Engine::Node* notice =
      Prefab::AddPlainImage(panel, "CopiedNotice", {0, -585}, {800, 100}, kNoticePlate, Prefab::kRoundedSprite);
  Prefab::AddLabelAt(notice, "Label", {0, 0}, {760, 90}, "Copied to the clipboard", 44, Prefab::kTextOnDark);
  notice->SetActive(false);
  // SettingsCanvas turns this node on after a copied share and off again once the delay is over.
  popup->copiedNotice = notice;

  UI::Base::Button* close = Prefab::AddPanelButton(panel, "CloseButton", "Close", Prefab::kDangerButton, {0, 40});
  const Engine::WeakRef<SettingsCanvas> target(popup);
  close->AddClickListener([target] {
    if (SettingsCanvas* self = target.Get()) self->Hide();
  });
  // Comes last, when the content is complete and the fields are set.
  shell.popup->SetActive(false);
  return popup;
}

}  // namespace Fenra
