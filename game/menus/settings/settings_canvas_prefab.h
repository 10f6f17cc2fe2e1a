#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class SettingsCanvas;

// Builds the settings popup under the parent: a top canvas "SettingsCanvas" holding the (inactive)
// popup with a dim and a panel titled "Settings"; on the panel the toggle rows "MusicRow",
// "SoundRow", "VibrationRow" and "NotificationsRow" (each a caption "Label" and a switch "Toggle"
// whose Active look "Toggle/On" is green with the knob right and whose Passive look "Toggle/Off" is
// grey with the knob left), "LanguageButton", "SupportButton", "ShareButton", the social buttons
// "TwitterButton", "TiktokButton", "InstagramButton" and "SocialPageButton", "PrivacyButton",
// "TermsButton", the notice "CopiedNotice" (hidden) and "CloseButton". Null (logged) without a
// parent.
SettingsCanvas* BuildSettingsCanvas(Engine::Node* parent);

}  // namespace Fenra
