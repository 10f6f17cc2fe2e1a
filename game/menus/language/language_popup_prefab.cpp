/*
 * Builds the popup from the shared shell and fills its panel with a column of seven language
 * buttons and a close button. A local table ties each button's name to the popup's fields and its
 * handler, and one loop turns the rows into buttons from top to bottom. The helper writes each
 * label into the popup's field and gives the button its two looks. The popup node is switched off
 * last, so it stays hidden until it is shown.
 */
#include "game/menus/language/language_popup_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menus/language/language_popup.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <functional>
#include <string>

namespace Fenra {
namespace {

// Above the settings popup it is opened from.
constexpr int kSortingOrder = 140;
constexpr Engine::Vector2 kPanelSize{900, 1560};
constexpr Engine::Vector2 kButtonSize{720, 140};
// Buttons are 140 high, so 20 units stay free between two faces. The ring reaches 82 from its
// button's centre and the next face begins at 90, so a ring never touches a neighbour.
constexpr float kButtonPitch = 160;
// Seven rows run from 450 down to 450 - 6 * 160 = -510. The last button ends at -580, inside the
// list's lower edge at -600.
constexpr float kFirstButtonY = 450;
// The ring around the selected language's button.
constexpr Engine::Color kSelectedRing{1, 0.82f, 0.2f, 1};

// One language button: a plain face, a label the popup fills with the language's own name (never
// translated into the selected language), and a ring shown in the Active (selected) look. The
// handler runs on a press in either look.
UI::Base::Button* AddLanguageButton(Engine::Node* list, const char* name, float y, std::function<void()> onPress,
                                    Engine::WeakRef<Engine::UI::Text>& label) {
  Engine::Node* node = Prefab::AddCenteredNode(list, name, {0, y}, kButtonSize);
  Engine::Node* ring = Prefab::AddPlainImage(node, "Selected", {0, 0}, {kButtonSize.x + 24, kButtonSize.y + 24},
                                             kSelectedRing, Prefab::kRoundedSprite);
  ring->SetActive(false);
  Prefab::AddButtonFace(node, Prefab::kPlainButton);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::Node* caption = node->AddChild("Label");
  Prefab::Stretch(caption);
  // The parameter is the popup's own field, so this also completes the popup's set-up; both looks
  // below read the label back from it.
  label = Prefab::AddPlainLabel(caption, "", 56, Prefab::kTextOnDark);

  UI::Base::Button::ButtonState active;
  active.state = Enums::UI::State::Active;
  // Only the Active look lists the ring, which ties the ring to the selected state.
  active.objects.emplace_back(ring);
  active.text = label.Get();
  UI::Base::Button::ButtonState passive;
  passive.state = Enums::UI::State::Passive;
  passive.text = label.Get();
  button->SetStates({active, passive});
  button->SetInitialState(Enums::UI::State::Passive);
  // The first listener gets a copy and the second takes the original; moving first would leave
  // this one with an empty function. Both events are needed because languages that aren't selected
  // are Passive, and their presses are the ones that change the language.
  button->ClickEvent().AddListener(onPress);
  button->PassiveClickEvent().AddListener(std::move(onPress));
  return button;
}

}  // namespace

LanguagePopup* BuildLanguagePopup(Engine::Node* parent) {
  if (parent == nullptr) {
    Guard::Fail("BuildLanguagePopup", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "LanguagePopup", kSortingOrder, "Choose your language",
                                                     kPanelSize);
  // The component sits on the root canvas, not on the popup node that is switched off at the end.
  auto* popup = shell.root->AddComponent<LanguagePopup>();
  popup->parentElement = shell.element;
  Prefab::AddFadeAnimations(shell.popup, shell.element);

  // The references write straight into the popup's fields, so the loop needs no separate code per
  // language. The table lives only during the build.
  struct Row {
    const char* name;
    Engine::WeakRef<UI::Base::Button>& button;
    Engine::WeakRef<Engine::UI::Text>& label;
    void (LanguagePopup::*handler)();
  };
  const Row rows[] = {
      {"EngButton", popup->engButton, popup->engText, &LanguagePopup::OnClickENG},
      {"TrButton", popup->trButton, popup->trText, &LanguagePopup::OnClickTR},
      {"FrButton", popup->frButton, popup->frText, &LanguagePopup::OnClickFR},
      {"EspButton", popup->espButton, popup->espText, &LanguagePopup::OnClickESP},
      {"PtButton", popup->ptButton, popup->ptText, &LanguagePopup::OnClickPT},
      {"ItButton", popup->itButton, popup->itText, &LanguagePopup::OnClickIT},
      {"DeButton", popup->deButton, popup->deText, &LanguagePopup::OnClickDE},
  };
  Engine::Node* list = Prefab::AddCenteredNode(shell.panel, "Languages", {0, -40}, {800, 1200});
  const Engine::WeakRef<LanguagePopup> target(popup);
  float y = kFirstButtonY;
  for (const Row& row : rows) {
    // Copied out of the row because the listener outlives the local table; capturing the row by
    // reference would dangle after the return.
    auto handler = row.handler;
    row.button = AddLanguageButton(
        list, row.name, y,
        [target, handler] {
          if (LanguagePopup* self = target.Get()) (self->*handler)();
        },
        row.label);
    y -= kButtonPitch;
  }

  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 70}, {360, 130});
  close->AddClickListener([target] {
    if (LanguagePopup* self = target.Get()) self->OnClickClose();
  });
  shell.popup->SetActive(false);
  return popup;
}

}  // namespace Fenra
