/*
 * Builds the node tree of the answer report form and wires it to LikeCanvas: the popup shell
 * first, then a masked list of rows, the comment field and the two buttons. AddRow makes one row
 * with its press area, report mark and reason toggles, and stores these parts on the row's
 * component, while press listeners point back through weak references. The form's own fields are
 * filled on the way, since LikeCanvas::Show and its layout reach the rows, the field and the
 * submit button through them.
 */
#include "game/ui/widgets/like_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/base/button.h"
#include "game/ui/base/toggle.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/like_canvas.h"
#include "game/ui/widgets/report_word_button.h"

#include <array>
#include <string>
#include <utility>

namespace Fenra {

namespace {

using Engine::UI::RectTransform;

// The most answers the form can show, since LikeCanvas::Show drops those without a row. Nine
// closed rows take 990, more than the 900 of the viewport, so the list has to scroll.
constexpr int kRows = 9;
constexpr int kSortingOrder = 115;
constexpr Engine::Vector2 kPanelSize{940, 1640};
constexpr Engine::Vector2 kViewportSize{700, 900};
constexpr float kReasonHeight = 80;
constexpr Engine::Color kRowFace{0.93f, 0.94f, 0.97f, 1};
constexpr Engine::Color kReasonFace{1, 1, 1, 1};
constexpr Engine::Color kBoxFace{0.80f, 0.82f, 0.88f, 1};
constexpr Engine::Color kPlaceholderText{0.30f, 0.31f, 0.36f, 0.5f};

// The authored reason labels, in the order of the row's flags.
constexpr std::array<const char*, ReportWordButton::kReasonCount> kReasonTexts{
    "Offensive", "Grammar", "Wrong", "Unclear", "Very easy", "Very hard", "Other"};

// A child hung from the parent's top centre.
Engine::Node* AddTopNode(Engine::Node* parent, std::string name, Engine::Vector2 offset, Engine::Vector2 size) {
  Engine::Node* node = parent->AddChild(std::move(name));
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, offset, size);
  return node;
}

// An on/off control taking presses on its face, with its check mark on markParent (the node itself
// when null).
UI::Base::Toggle* AddToggle(Engine::Node* node, Engine::Color face, Engine::Node* markParent = nullptr) {
  node->AddComponent<Engine::UI::Image>()->SetColor(face);
  auto* toggle = node->AddComponent<UI::Base::Toggle>();
  Engine::Node* mark = Prefab::AddPlainImage(markParent != nullptr ? markParent : node, "Checkmark", {0, 0}, {44, 44},
                                             Prefab::kRewardedButton, Prefab::kRoundedSprite);
  mark->SetActive(false);
  toggle->checkmark = mark;
  return toggle;
}

// Numbers start at 1, so Row1 lies at 0 and Row3 at -220. These places suit closed rows;
// LikeCanvas::LayoutRows sets them again when the form opens or a row changes its size.
ReportWordButton* AddRow(Engine::Node* content, int number) {
  Engine::Node* node = AddTopNode(content, "Row" + std::to_string(number),
                                  {0, -LikeCanvas::kRowStep * static_cast<float>(number - 1)},
                                  ReportWordButton::kClosedSize);
  node->AddComponent<Engine::UI::Image>()->SetColor(kRowFace);
  auto* row = node->AddComponent<ReportWordButton>();

  // The closed part: the answer, its report mark, and the press that opens or closes the row.
  Engine::Node* head = AddTopNode(node, "Head", {0, 0}, {ReportWordButton::kClosedSize.x, 100});
  auto* show = head->AddComponent<UI::Base::Button>();
  head->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kInputMask);
  row->showButton = show;
  Engine::Node* word = Prefab::AddCenteredNode(head, "Word", {-40, 0}, {520, 90});
  row->text = Prefab::AddPlainLabel(word, "", 52, Prefab::kTextOnLight);
  Engine::Node* mark = Prefab::AddCenteredNode(head, "HasReport", {280, 0}, {60, 60});
  UI::Base::Toggle* hasReport = AddToggle(mark, kBoxFace);
  // The mark shows the row's state and is not for pressing; otherwise the player could tick it
  // without choosing a reason.
  hasReport->interactable = false;
  row->hasReportToggle = hasReport;
  const Engine::WeakRef<ReportWordButton> self(row);
  show->AddClickListener([self] {
    if (ReportWordButton* target = self.Get()) target->OnClick();
  });

  // The open part: the seven reasons.
  Engine::Node* reasons = AddTopNode(node, "Reasons", {0, -110}, {620, kReasonHeight * 7 + 40});
  // The index ties together the label, the node name and the place in reportCheckBoxes, so the
  // three must keep the same order.
  for (int i = 0; i < ReportWordButton::kReasonCount; ++i) {
    const char* text = kReasonTexts[static_cast<std::size_t>(i)];
    Engine::Node* line = AddTopNode(reasons, ReportWordButton::ReasonNames()[static_cast<std::size_t>(i)],
                                    {0, -(kReasonHeight + 6) * static_cast<float>(i)}, {620, kReasonHeight});
    // The whole line takes the press; its box shows the check mark.
    Engine::Node* box = Prefab::AddPlainImage(line, "Box", {-270, 0}, {60, 60}, kBoxFace);
    UI::Base::Toggle* toggle = AddToggle(line, kReasonFace, box);
    ReportCheckBox entry;
    entry.text = text;
    entry.toggle = toggle;
    entry.label = Prefab::AddPlainLabelAt(line, "Label", {40, 0}, {500, kReasonHeight}, text, 44, Prefab::kBodyText);
    row->reportCheckBoxes.push_back(std::move(entry));
  }
  // A row begins closed, with its reasons hidden; onSelectObject gives the row's component the
  // part that belongs to its open state.
  reasons->SetActive(false);
  row->onSelectObject = reasons;
  return row;
}

}  // namespace

LikeCanvas* BuildLikeCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildLikeCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "LikeCanvas", kSortingOrder, "Report a problem", kPanelSize);
  auto* form = shell.root->AddComponent<LikeCanvas>();
  form->uiElement = shell.element;

  Engine::Node* viewport = AddTopNode(shell.panel, "Answers", {0, -180}, kViewportSize);
  viewport->AddComponent<Engine::UI::RectMask2D>();
  // Hung from the top centre, so a position of 0 shows the first row and LikeCanvas::ScrollTo
  // moves the list up with a positive y.
  Engine::Node* content = AddTopNode(viewport, "Content", {0, 0}, {kViewportSize.x, LikeCanvas::kRowStep * kRows});
  form->content = RectTransform::Of(content);
  // The order matters: Show pairs answers with rows by index, and OnSelectWord works out a row's
  // scroll position from the same index.
  for (int i = 1; i <= kRows; ++i) form->reportWords.emplace_back(AddRow(content, i));

  Engine::Node* fieldNode = AddTopNode(shell.panel, "Comment", {0, -1110}, {800, 140});
  Prefab::AddButtonFace(fieldNode, kRowFace);
  auto* field = fieldNode->AddComponent<Engine::UI::InputField>();
  field->SetCharacterLimit(300);
  Engine::Node* textNode = Prefab::AddCenteredNode(fieldNode, "Text", {0, 0}, {740, 120});
  field->SetTextComponent(Prefab::AddPlainLabel(textNode, "", 44, Prefab::kTextOnLight));
  Engine::Node* placeholderNode = Prefab::AddCenteredNode(fieldNode, "Placeholder", {0, 0}, {740, 120});
  field->SetPlaceholder(Prefab::AddLabel(placeholderNode, "Your comment", 44, kPlaceholderText));
  // Setting reportInputField directly would skip the subscription, and typing would no longer
  // update the submit button.
  form->BindReportInputField(field);

  const Engine::WeakRef<LikeCanvas> target(form);
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {-210, 90});
  close->AddClickListener([target] {
    if (LikeCanvas* self = target.Get()) self->OnClickReportClose();
  });
  UI::Base::Button* submit =
      Prefab::AddPanelButton(shell.panel, "SubmitButton", "Submit", Prefab::kPrimaryButton, {210, 90});
  // LikeCanvas::Show puts this button in the Passive state at each opening, so it needs a look for
  // that state.
  Prefab::AddPassiveLook(submit);
  submit->AddClickListener([target] {
    if (LikeCanvas* self = target.Get()) self->OnClickReportSubmit();
  });
  form->submitButton = submit;
  // Switched off last, once the whole tree is in place; LikeCanvas::Show opens the form through
  // its element.
  shell.popup->SetActive(false);
  return form;
}

}  // namespace Fenra
