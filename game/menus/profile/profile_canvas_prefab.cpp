/*
 * Builds the whole profile popup in code and wires it to its ProfileCanvas component.
 * BuildProfileCanvas makes the canvas and the popup's upper part, then the avatar panel and the
 * name panel are added below, and the nodes the component works with later are stored in its
 * public fields. Presses travel back to the component through click listeners that hold a weak
 * reference to it. The builders set only the starting state, and the popup node is switched off
 * last. The grid starts empty, since its buttons come from a template function handed to the
 * component.
 */
#include "game/menus/profile/profile_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/profile/avatar_button.h"
#include "game/menus/profile/profile_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>
#include <utility>
#include <vector>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

// Over the main menu, the race screen (105) and the daily reward (115), under the hint popup's
// shop (125) and the shop-return offer (130).
constexpr int kSortingOrder = 120;
constexpr Engine::Vector2 kPanelSize{960, 1720};
// The two panels that take turns share the lower part of the popup.
constexpr Engine::Vector2 kLowerOffset{0, -250};
// With the offset above, a lower panel spans y from -250 - 550 = -800 to -250 + 550 = 300. That
// stays inside the white panel (-860 to 860) and below the name label, whose lower edge is at 360
// - 45 = 315. A change to either value must keep these edges apart.
constexpr Engine::Vector2 kLowerSize{960, 1100};
constexpr Engine::Vector2 kAvatarButtonSize{180, 180};
// A button of 180 in a cell of 200 leaves 20 between neighbours, and four columns take 800 of the
// grid's width of 880.
constexpr Engine::Vector2 kGridCell{200, 200};
constexpr int kGridColumns = 4;
constexpr Engine::Color kAvatarFrame{0.93f, 0.94f, 0.97f, 1};
constexpr Engine::Color kAvatarLight{1, 0.88f, 0.45f, 0.6f};
constexpr Engine::Color kFieldFace{0.93f, 0.94f, 0.97f, 1};
constexpr Engine::Color kPlaceholderText{0.30f, 0.31f, 0.36f, 0.5f};

// The green "AD" mark of what a rewarded ad unlocks.
Engine::Node* AddRewardedMark(Engine::Node* parent, Engine::Vector2 offset, Engine::Vector2 size, float fontSize) {
  Engine::Node* mark = Prefab::AddPlainImage(parent, "RewardedMark", offset, size, Prefab::kRewardedButton,
                                             Prefab::kRoundedSprite);
  Prefab::AddPlainLabelAt(mark, "Label", {0, 0}, size, "AD", fontSize, Prefab::kTextOnDark);
  // Starts hidden; the holder of the returned node switches it on when an ad is needed.
  mark->SetActive(false);
  return mark;
}

// The template of the grid: one avatar button, made under the grid at every opening.
AvatarButton* BuildAvatarButton(Engine::Node* grid) {
  // The centre is only a starting place: the popup lays the shown buttons out by gridColumns and
  // gridCell.
  Engine::Node* node = Prefab::AddCenteredNode(grid, "Avatar", {0, 0}, kAvatarButtonSize);
  Prefab::AddButtonFace(node, kAvatarFrame);
  auto* press = node->AddComponent<UI::Base::Button>();
  press->SetStates({UI::Base::Button::ButtonState{}});
  auto* avatar = node->AddComponent<AvatarButton>();
  Engine::Node* picture =
      Prefab::AddPlainImage(node, "Picture", {0, 0}, {kAvatarButtonSize.x - 20, kAvatarButtonSize.y - 20}, Prefab::kUntinted);
  avatar->avatarImage = picture->GetComponent<Engine::UI::Image>();
  // The mark reaches 70 + 25 = 95 from the button's centre, 5 past its edge at 90 but still within
  // the cell's half width of 100.
  Engine::Node* selected =
      Prefab::AddPlainImage(node, "SelectedMark", {70, 70}, {50, 50}, Prefab::kGold, Prefab::kRoundedSprite);
  selected->SetActive(false);
  avatar->selectedIcon = selected;
  avatar->rewardedIcon = AddRewardedMark(node, {55, -65}, {80, 50}, 32);
  // The listener keeps a weak reference, so a press that arrives after the component is gone finds
  // null and does nothing. The popup's own listeners below follow the same rule.
  const Engine::WeakRef<AvatarButton> target(avatar);
  press->AddClickListener([target] {
    if (AvatarButton* self = target.Get()) self->OnClick();
  });
  return avatar;
}

// A captioned button centred on the parent with the offset and size.
UI::Base::Button* AddButton(Engine::Node* parent, const char* name, std::string caption, Engine::Color color,
                            Engine::Vector2 offset, Engine::Vector2 size, float fontSize = 56) {
  Engine::Node* node = Prefab::AddCenteredNode(parent, name, offset, size);
  return Prefab::MakeCaptionedButton(node, color, std::move(caption), fontSize);
}

// A panel of the lower part, shown and hidden with a fade.
Engine::Node* AddLowerPanel(Engine::Node* popup, const char* name, UI::UIElement*& element) {
  // The caller needs two results: the node to build on, which is returned, and the element to
  // store in the popup, which goes out through the reference.
  Engine::Node* panel = Prefab::AddCenteredNode(popup, name, kLowerOffset, kLowerSize);
  element = Prefab::MakeFadingElement(panel, 0.2f, 0.95f);
  return panel;
}

void BuildAvatarPanel(ProfileCanvas* popup, Engine::Node* root) {
  UI::UIElement* element = nullptr;
  Engine::Node* panel = AddLowerPanel(root, "AvatarPanel", element);
  popup->avatarSelectionElement = element;
  Prefab::AddLabelAt(panel, "Title", {0, 500}, {860, 80}, "Choose your avatar", 56, Prefab::kTextOnLight);

  Engine::Node* grid = panel->AddChild("Grid");
  RectTransform::Of(grid)->AnchorAt(RectTransform::kTopCenter, {0, -100}, {880, 820});
  // Clips whatever is laid out beyond the grid's 880 by 820, so that rows cannot spill over the
  // select button.
  grid->AddComponent<Engine::UI::RectMask2D>();
  popup->content = grid;
  // Only the function is handed over; no avatar button exists until the popup calls it with the
  // grid as parent.
  popup->avatarButtonSample = BuildAvatarButton;
  popup->gridColumns = kGridColumns;
  // Replaces the component's default cell of 220, which would fill the grid's width to the edge (4
  // x 220 = 880).
  popup->gridCell = kGridCell;

  UI::Base::Button* select = AddButton(panel, "SelectButton", "Select", Prefab::kPrimaryButton, {0, -440}, {440, 150});
  Prefab::AddPassiveLook(select);
  popup->selectButtonRewarded = AddRewardedMark(select->GetNode(), {160, 0}, {90, 60}, 36);
  const Engine::WeakRef<ProfileCanvas> target(popup);
  select->AddClickListener([target] {
    if (ProfileCanvas* self = target.Get()) self->OnClickSelectAvatar();
  });
  popup->selectAvatarButton = select;
}

void BuildNamePanel(ProfileCanvas* popup, Engine::Node* root) {
  UI::UIElement* element = nullptr;
  Engine::Node* panel = AddLowerPanel(root, "NamePanel", element);
  popup->usernameElement = element;
  Engine::UI::Text* prompt =
      Prefab::AddLabelAt(panel, "Prompt", {0, 380}, {860, 90}, "Type your nickname", 60, Prefab::kTextOnLight);
  popup->typeYourNickNameText = prompt->GetNode();
  // Stands in the same place as the prompt above, so the two must not be active together. That is
  // why the popup gets them in separate fields.
  Engine::UI::Text* renameTitle =
      Prefab::AddLabelAt(panel, "RenameTitle", {0, 380}, {860, 90}, "Change your nickname", 60, Prefab::kTextOnLight);
  Engine::UI::Text* renameNote = Prefab::AddLabelAt(panel, "RenameNote", {0, 290}, {860, 70},
                                                    "You can change it only once.", 42, Prefab::kBodyText);
  popup->secondUsernameChangeElements = {Engine::WeakRef<Engine::Node>(renameTitle->GetNode()),
                                         Engine::WeakRef<Engine::Node>(renameNote->GetNode())};

  Engine::Node* fieldNode = Prefab::AddCenteredNode(panel, "NameField", {0, 130}, {800, 150});
  Prefab::AddButtonFace(fieldNode, kFieldFace);
  auto* field = fieldNode->AddComponent<Engine::UI::InputField>();
  // The same constant caps the filtered name. The field limits the typed text, though, so spaces
  // and signs use up room that the kept name does not: "ab cd" is five characters typed and four
  // kept.
  field->SetCharacterLimit(ProfileCanvas::kMaxNameUnits);
  Engine::Node* textNode = Prefab::AddCenteredNode(fieldNode, "Text", {0, 0}, {740, 130});
  field->SetTextComponent(Prefab::AddPlainLabel(textNode, "", 64, Prefab::kTextOnLight));
  Engine::Node* placeholderNode = Prefab::AddCenteredNode(fieldNode, "Placeholder", {0, 0}, {740, 130});
  field->SetPlaceholder(Prefab::AddLabel(placeholderNode, "Nickname", 60, kPlaceholderText));
  // Bound once the limit, the text and the placeholder are in place, so the popup receives a
  // finished field.
  popup->BindUsernameField(field);
  // The numbers are written out in the text: they must be changed along with kMinNameUnits and
  // kMaxNameUnits.
  Prefab::AddLabelAt(panel, "Rule", {0, 10}, {860, 70}, "4 to 14 letters or digits", 42, Prefab::kBodyText);

  UI::Base::Button* submit = AddButton(panel, "SubmitButton", "Submit", Prefab::kPrimaryButton, {0, -440}, {440, 150});
  Prefab::AddPassiveLook(submit);
  const Engine::WeakRef<ProfileCanvas> target(popup);
  submit->AddClickListener([target] {
    if (ProfileCanvas* self = target.Get()) self->OnClickSubmitUsername();
  });
  popup->submitUsernameButton = submit;
  // The avatar panel is left active and this one is not, which matches the popup's opening on the
  // avatars.
  panel->SetActive(false);
}

}  // namespace

ProfileCanvas* BuildProfileCanvas(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildProfileCanvas", "the parent is missing", nullptr);
  Engine::Node* root = Prefab::AddLayerCanvas(parent, "ProfileCanvas", kSortingOrder);
  // The component sits on the canvas root and not on the popup node, so switching the popup off
  // does not switch off the node that has to open it again.
  auto* popup = root->AddComponent<ProfileCanvas>();

  Engine::Node* shown = root->AddChild("Popup");
  Prefab::Stretch(shown);
  shown->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* element = shown->AddComponent<UI::UIElement>();
  Prefab::AddFadeAnimations(shown, element, 0.2f, 0.9f);
  popup->uiElement = element;
  // Catches every press around the panel while the popup is open.
  Prefab::AddCoverImage(shown, "Dim", Prefab::kPopupDim);
  Engine::Node* panel = Prefab::AddCenteredNode(shown, "Panel", {0, 0}, kPanelSize);
  Prefab::AddButtonFace(panel, Prefab::kPanelWhite);
  Prefab::AddLabelAt(panel, "Title", {0, 770}, {600, 110}, "Profile", 72, Prefab::kTextOnLight);

  Engine::Node* light =
      Prefab::AddPlainImage(shown, "Light", {0, 500}, {460, 460}, kAvatarLight, Prefab::kRoundedSprite);
  light->SetActive(false);
  popup->avatarLight = light;
  // Shares its centre with the light, whose 460 square shows as a rim of 60 around this picture of
  // 340.
  Engine::Node* preview = Prefab::AddPlainImage(shown, "Preview", {0, 500}, {340, 340}, Prefab::kUntinted);
  popup->selectedAvatarImage = preview->GetComponent<Engine::UI::Image>();
  popup->avatarLine = Prefab::AddPlainImage(shown, "Line", {0, 290}, {760, 8}, Prefab::kSecondaryButton);
  popup->usernameText = Prefab::AddPlainLabelAt(shown, "Username", {0, 360}, {620, 90}, "", 60, Prefab::kTextOnLight);

  const Engine::WeakRef<ProfileCanvas> target(popup);
  UI::Base::Button* edit = AddButton(shown, "EditNameButton", "Edit", Prefab::kPrimaryButton, {380, 360}, {160, 90}, 44);
  edit->AddClickListener([target] {
    if (ProfileCanvas* self = target.Get()) self->OnClickChangeUserName();
  });
  popup->editUsernameButton = edit->GetNode();
  UI::Base::Button* close =
      AddButton(shown, "CloseButton", "Close", Prefab::kSecondaryButton, {340, 770}, {220, 100}, 44);
  close->AddClickListener([target] {
    if (ProfileCanvas* self = target.Get()) self->OnClickClose();
  });
  popup->closeButton = close->GetNode();

  BuildAvatarPanel(popup, shown);
  BuildNamePanel(popup, shown);

  // Added after both panels because it has to cover them while a name is being sent.
  Engine::Node* busy = Prefab::AddCoverImage(shown, "Loading", Prefab::kLoadingDim);
  Prefab::AddLabelAt(busy, "Label", {0, 0}, {600, 120}, "Loading", 64, Prefab::kTextOnDark);
  popup->loading = Prefab::MakeFadingElement(busy, 0.15f, 1.0f);
  busy->SetActive(false);

  shown->SetActive(false);
  return popup;
}

}  // namespace Fenra
