/*
 * Shows the language choice, marks the selected one and saves a new pick. Show and Hide each start
 * one Play task, which holds the back key while the element animates; Show also puts the close on
 * the back-key stack and Hide takes it off. A press on a language goes through Choose, which
 * saves, redraws and then hides. The label and button loops run over the table from Choices, so a
 * language's button, label and number stay together.
 */
#include "game/menus/language/language_popup.h"

#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <optional>

namespace Fenra {

// Each entry refers to the popup's own fields instead of copying them, so the table must not
// outlive the popup. It is rebuilt on each call and costs little.
std::array<LanguagePopup::Choice, 7> LanguagePopup::Choices() {
  return {{{engButton, engText, kEnglish},
           {trButton, trText, kTurkish},
           {frButton, frText, kFrench},
           {espButton, espText, kSpanish},
           {ptButton, ptText, kPortuguese},
           {itButton, itText, kItalian},
           {deButton, deText, kGerman}}};
}

bool LanguagePopup::IsShowing() const {
  const UI::UIElement* element = parentElement.Get();
  return element != nullptr && element->IsActive();
}

void LanguagePopup::Show() {
  UI::UIElement* element = parentElement.Get();
  if (element == nullptr) return Guard::Fail("LanguagePopup.Show", "the popup element is missing");
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Opened again while open: still one close on the stack.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &LanguagePopup::OnClickClose));
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &LanguagePopup::OnClickClose));
  }
  SetLabels();
  StartTask(Play(element, true));
}

// The block is a local of the coroutine, so the back key comes back when the task ends, by an
// exception too. It is optional because there may be no ButtonManager to ask.
Engine::Task<void> LanguagePopup::Play(Engine::WeakRef<UI::UIElement> element, bool show) {
  std::optional<Events::ButtonManager::BackKeyBlock> block;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) block.emplace(buttons->BlockBackKey());
  Engine::Task<void> played = show ? element->Show() : element->Hide();
  co_await played;
  if (show) UpdateButton();
}

void LanguagePopup::Hide() {
  // Comes before the element check, so a missing element can't leave a close on the stack.
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &LanguagePopup::OnClickClose));
  }
  UI::UIElement* element = parentElement.Get();
  if (element == nullptr) return Guard::Fail("LanguagePopup.Hide", "the popup element is missing");
  StartTask(Play(element, false));
}

void LanguagePopup::SetLabels() {
  const LocalizationManager* texts = LocalizationManager::Instance();
  if (texts == nullptr) Guard::Warn("LanguagePopup.SetLabels", "no LocalizationManager; the labels stay as they are");
  for (Choice& choice : Choices()) {
    Engine::UI::Text* label = choice.label.Get();
    if (label == nullptr || texts == nullptr) continue;
    // The language is passed explicitly, so the text doesn't depend on the selected one: the
    // French button asks for the row in language 14 and gets the same name under any selection.
    label->SetText(texts->GetTranslatedText(kLanguageNameRow, choice.language));
  }
}

// Clearing all seven first means the earlier selection need not be known. With 14 selected, only
// the French button turns Active in the second loop.
void LanguagePopup::UpdateButton() {
  for (Choice& choice : Choices()) {
    if (UI::Base::Button* button = choice.button.Get()) StartTask(button->SetState(Enums::UI::State::Passive, true));
  }
  SetLabels();
  const int selected = PrefsHelper::SelectedLanguage();
  for (Choice& choice : Choices()) {
    if (choice.language != selected) continue;
    if (UI::Base::Button* button = choice.button.Get()) StartTask(button->SetState(Enums::UI::State::Active, false));
  }
}

void LanguagePopup::Choose(int language) {
  // Must come before UpdateButton, which reads the selection back from the prefs and would
  // otherwise mark the old language.
  PrefsHelper::SetSelectedLanguage(language);
  UpdateButton();
  OnClickClose();
}

}  // namespace Fenra
