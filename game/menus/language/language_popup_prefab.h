#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class LanguagePopup;

// Builds the language popup under the parent: a top canvas "LanguagePopup" holding the (inactive)
// popup with a dim, a panel, a title, one button per language in table order
// ("Popup/Panel/Languages/<Eng|Tr|Fr|Esp|Pt|It|De>Button", its label "Label" and its selected
// look "Selected") and the close button ("Popup/Panel/CloseButton"). Null (logged) without a
// parent.
LanguagePopup* BuildLanguagePopup(Engine::Node* parent);

}  // namespace Fenra
