#include "platform/consent/node_consent_form.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/placeholder_ui.h"

#include <string>
#include <utility>

namespace Platform {
namespace {

using Engine::Color;
using Engine::Node;
using Engine::Vector2;
using Engine::UI::RectTransform;
using PlaceholderUi::AddLabel;

constexpr Color kPanelColor{0.06f, 0.07f, 0.1f, 0.97f};
constexpr Color kAcceptColor{0.2f, 0.55f, 0.95f, 1};
constexpr Color kCloseColor{0.85f, 0.85f, 0.88f, 1};
constexpr Color kAcceptLabelColor{1, 1, 1, 1};
constexpr Color kCloseLabelColor{0.1f, 0.1f, 0.12f, 1};

struct Looks {
  const char* panelName;
  const char* title;
  const char* message;
};

Looks LooksOf(NodeConsentForm::Form form) {
  if (form == NodeConsentForm::Form::PrivacyOptions) {
    return {NodeConsentForm::kPrivacyOptionsPanelName, "Privacy options (simulated)",
            "Review or change your consent to personalised ads."};
  }
  return {NodeConsentForm::kConsentPanelName, "Consent form (simulated)",
          "This game and its partners ask for your consent to use your data for personalised ads."};
}

// Chooses the form's slot in shown_, which therefore needs two entries.
std::size_t IndexOf(NodeConsentForm::Form form) { return form == NodeConsentForm::Form::Consent ? 0 : 1; }

}  // namespace

NodeConsentForm::NodeConsentForm(Engine::Host& host) : host_(host) { Root(); }

NodeConsentForm::~NodeConsentForm() {
  if (Node* root = root_.Get()) PlaceholderUi::Discard(host_, root);
}

Engine::Node* NodeConsentForm::Root() {
  // A canvas already marked for destruction counts as gone, so new panels are never added to one
  // about to disappear.
  if (Node* root = root_.Get(); root != nullptr && !root->DestroyRequested()) return root;
  Node* root = PlaceholderUi::AddTopLevelCanvas(host_, kRootName, kSortingOrder);
  root_ = root;
  return root;
}

bool NodeConsentForm::Show(Form form, std::function<void(Answer)> answered) {
  // When the form is already up, the new callback is discarded without being called and the first
  // one stays in force.
  if (FormNode(form) != nullptr) return false;
  const Looks looks = LooksOf(form);
  Node* panel = Root()->AddChild(looks.panelName);
  RectTransform::Of(panel)->StretchToParent();
  panel->AddComponent<Engine::UI::Image>()->SetColor(kPanelColor);

  const Vector2 center = RectTransform::kCenter;
  AddLabel(panel, kTitleName, looks.title, center, {0, 360}, {960, 120}, 64);
  AddLabel(panel, kMessageName, looks.message, center, {0, 140}, {900, 260}, 44);
  struct ButtonLooks {
    const char* name;
    const char* label;
    float y;
    Color color;
    Color labelColor;
    Answer answer;
  };
  const ButtonLooks buttons[] = {
      {kAcceptButtonName, "Accept", -160, kAcceptColor, kAcceptLabelColor, Answer::Accepted},
      {kCloseButtonName, "Close", -340, kCloseColor, kCloseLabelColor, Answer::Closed},
  };
  for (const ButtonLooks& b : buttons) {
    Node* button = panel->AddChild(b.name);
    RectTransform::Of(button)->AnchorAt(center, {0, b.y}, {620, 140});
    button->AddComponent<Engine::UI::Image>()->SetColor(b.color);
    // Copied out because the click comes after the local button table is gone, so the action must
    // not hold a reference into it.
    const Answer answer = b.answer;
    button->AddComponent<PlaceholderUi::ClickAction>([this, form, answer] { Answered(form, answer); });
    AddLabel(button, kButtonLabelName, b.label, center, {0, 0}, {600, 130}, 52)->SetColor(b.labelColor);
  }
  shown_[IndexOf(form)] = Shown{panel, std::move(answered)};
  return true;
}

// Clears the slot together with its callback, so hiding a form from outside reports no answer.
// Hiding one that is not shown does nothing.
void NodeConsentForm::Hide(Form form) {
  Shown& shown = shown_[IndexOf(form)];
  if (Node* node = shown.node.Get()) PlaceholderUi::Discard(host_, node);
  shown = Shown{};
}

Engine::Node* NodeConsentForm::FormNode(Form form) const {
  Node* node = shown_[IndexOf(form)].node.Get();
  // A panel waiting to be destroyed is reported as absent, which lets Show put up a new one right
  // after Hide.
  return node != nullptr && !node->DestroyRequested() ? node : nullptr;
}

void NodeConsentForm::Answered(Form form, Answer answer) {
  // Moved out first, because Hide empties the slot and would destroy the callback before it could
  // run.
  std::function<void(Answer)> answered = std::move(shown_[IndexOf(form)].answered);
  Hide(form);
  // Last: the answer may show the form again.
  if (answered) answered(answer);
}

}  // namespace Platform
