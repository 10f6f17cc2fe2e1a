#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class ProfileCanvas;

// Builds the profile popup under the parent: a top canvas "ProfileCanvas" (sorting order 120)
// holding the (inactive) popup "Popup" with a dim, a white panel titled "Profile", the large
// avatar preview "Preview" with its light "Light" and the line "Line" under it, the name label
// "Username", the edit-name button "EditNameButton" and the close button "CloseButton". Below
// them two panels take turns:
//   "Popup/AvatarPanel": the grid "Grid" whose buttons the popup makes at each opening, one
//     "Avatar<avatarIndex>" per offered avatar (with "Picture", "SelectedMark" and
//     "RewardedMark"), and "SelectButton" with its rewarded mark "SelectButton/RewardedMark";
//   "Popup/NamePanel": the prompt "Prompt", the rename-only title "RenameTitle" and note
//     "RenameNote", the text field "NameField" (14 characters at most), the rule "Rule" and
//     "SubmitButton".
// "Popup/Loading" covers everything while a name is being sent. Null (logged) without a parent.
ProfileCanvas* BuildProfileCanvas(Engine::Node* parent);

}  // namespace Fenra
