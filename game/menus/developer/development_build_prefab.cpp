/*
 * Builds the panel as one canvas with a single column of controls, each placed by its row number
 * through RowOffset. The small helpers make one control each and hand back its component.
 * BuildDevelopmentPanel gives the component its references first, then ties each control to a
 * handler through a weak reference, and returns the parts to the caller.
 */
#include "game/menus/developer/development_build_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/developer/development_build.h"
#include "game/menus/developer/platform_modifier.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace Fenra::Developer {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;

// Above the popups and the tutorial, below the ads the networks draw.
constexpr int kSortingOrder = 500;
// With a width of 200 the panel spans -530 to -330 across, which leaves 10 units to the left edge
// (-540) of a 1080-wide screen.
constexpr Engine::Vector2 kPanelOffset{-430, 260};
constexpr Engine::Vector2 kPanelSize{200, 700};
constexpr Engine::Vector2 kControlSize{180, 100};
// The distance between the centres of neighbouring rows. Controls are 100 high, so 30 units stay
// free between them. Row 0 is centred at 700 / 2 - 80 = 270 and row 4 at 270 - 4 * 130 = -250, so
// its lower edge, at -300, is still inside the panel's -350.
constexpr float kControlStep = 130;
constexpr float kCaptionSize = 34;
// The level field: up to four characters, so a slip of the finger cannot ask the Main list for
// millions of levels.
constexpr int kLevelCharacters = 4;
constexpr Engine::Color kPanelFace{0.08f, 0.09f, 0.14f, 0.85f};
constexpr Engine::Color kFieldFace{1, 1, 1, 1};
constexpr Engine::Color kPlaceholderText{0.55f, 0.57f, 0.62f, 1};

// The centre of the control at the row, counted from the top of the panel.
Engine::Vector2 RowOffset(int row) { return {0, kPanelSize.y / 2 - 80 - kControlStep * static_cast<float>(row)}; }

// The mark is as large as the control itself, so switching it on recolours the whole face instead
// of drawing a small tick. It starts hidden, the look of a toggle that is off;
// DevelopmentBuild::Start sets the value of each toggle later.
UI::Base::Toggle* AddToggle(Node* panel, std::string name, int row, std::string caption) {
  Node* node = Kit::AddImage(panel, std::move(name), RowOffset(row), kControlSize, Kit::kSecondaryButton,
                             Kit::kRoundedSprite);
  Node* mark = Kit::AddPlainImage(node, "Checkmark", {0, 0}, kControlSize, Kit::kRewardedButton, Kit::kRoundedSprite);
  mark->SetActive(false);
  Kit::AddPlainLabelAt(node, "Label", {0, 0}, kControlSize, std::move(caption), kCaptionSize, Kit::kTextOnDark);
  auto* toggle = node->AddComponent<UI::Base::Toggle>();
  toggle->checkmark = mark;
  return toggle;
}

UI::Base::Button* AddButton(Node* panel, std::string name, int row, std::string caption) {
  Node* node = Kit::AddCenteredNode(panel, std::move(name), RowOffset(row), kControlSize);
  return Kit::MakeCaptionedButton(node, Kit::kPrimaryButton, std::move(caption), kCaptionSize);
}

// The typed text and the placeholder are two labels of the same size in the same place, handed to
// the field as separate parts. With four characters the largest number is 9999, which
// OnClickSetLevel turns into index 9998.
Engine::UI::InputField* AddLevelField(Node* panel, int row) {
  Node* node = Kit::AddCenteredNode(panel, "LevelField", RowOffset(row), kControlSize);
  Kit::AddButtonFace(node, kFieldFace);
  auto* field = node->AddComponent<Engine::UI::InputField>();
  field->SetCharacterLimit(kLevelCharacters);
  field->SetTextComponent(Kit::AddPlainLabelAt(node, "Text", {0, 0}, kControlSize, "", 44, Kit::kTextOnLight));
  field->SetPlaceholder(Kit::AddPlainLabelAt(node, "Placeholder", {0, 0}, kControlSize, "Level", 40, kPlaceholderText));
  return field;
}

}  // namespace

DevelopmentPanelParts BuildDevelopmentPanel(Node* parent) {
  DevelopmentPanelParts parts;
  // The parts are still all null here, so a caller can test any one of them to learn that nothing
  // was built.
  if (parent == nullptr) return Guard::Fail("BuildDevelopmentPanel", "the parent is missing", parts);
  parts.root = Kit::AddLayerCanvas(parent, "DevelopmentBuild", kSortingOrder);
  DevelopmentBuild* panel = parts.root->AddComponent<DevelopmentBuild>();
  parts.panel = panel;
  Node* column = Kit::AddPlainImage(parts.root, "Panel", kPanelOffset, kPanelSize, kPanelFace, Kit::kRoundedSprite);

  parts.speedToggle = AddToggle(column, "SpeedToggle", 0, "x2.5");
  parts.adsToggle = AddToggle(column, "RemoveAdsToggle", 1, "No ads");
  parts.levelField = AddLevelField(column, 2);
  parts.setLevelButton = AddButton(column, "SetLevelButton", 3, "Set level");
  parts.debuggerButton = AddButton(column, "MediationDebuggerButton", 4, "Debugger");
  parts.iPhoneBadge = Kit::AddPlainLabelAt(column, "IPhoneBadge", RowOffset(5), kControlSize, "iPhone", kCaptionSize,
                                           Kit::kTextOnDark)
                          ->GetNode();
  // The badge is an ordinary label; this component alone decides at its start whether the label's
  // node stays visible.
  parts.iPhoneBadge->AddComponent<PlatformModifier>();

  // DevelopmentBuild reads these three references in Start and in OnClickSetLevel. The two buttons
  // are not handed over, because the component never has to reach them.
  panel->speedToggle = parts.speedToggle;
  panel->adsToggle = parts.adsToggle;
  panel->levelInputField = parts.levelField;
  // The listeners belong to the controls and may be called after the component is gone. The weak
  // reference makes such a call do nothing, where a captured raw pointer would dangle.
  const Engine::WeakRef<DevelopmentBuild> self(panel);
  parts.speedToggle->ValueChanged().AddListener([self](bool on) {
    if (DevelopmentBuild* target = self.Get()) target->OnClickFast(on);
  });
  parts.adsToggle->ValueChanged().AddListener([self](bool on) {
    if (DevelopmentBuild* target = self.Get()) target->OnClickRemoveAds(on);
  });
  parts.setLevelButton->AddClickListener([self] {
    if (DevelopmentBuild* target = self.Get()) target->OnClickSetLevel();
  });
  parts.debuggerButton->AddClickListener([self] {
    if (DevelopmentBuild* target = self.Get()) target->ShowMediationDebugger();
  });
  return parts;
}

}  // namespace Fenra::Developer
