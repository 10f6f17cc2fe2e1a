/*
 * Opens and closes the drawer and keeps the back-key stack matched to its state. The home action
 * stays there from enable to disable, and the close action lies above it while the drawer is open;
 * hiding, going home and disabling each take the close action off. The toggles write to the saved
 * settings and are redrawn from them, so the component holds no copy of its own.
 */
#include "game/menus/settings/hamburger_menu.h"

#include "game/core/prefs_helper.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {
namespace {

using State = Enums::UI::State;

// The state change is started on the drawer and not waited for, so the three toggles can change
// together. A missing toggle is skipped.
void SetLook(HamburgerMenu& drawer, const Engine::WeakRef<UI::Base::Button>& toggle, bool on) {
  if (UI::Base::Button* button = toggle.Get()) drawer.StartTask(button->SetState(on ? State::Selected : State::Active, true));
}

}  // namespace

bool HamburgerMenu::IsOpen() const {
  const UI::UIElement* element = parentElement.Get();
  return element != nullptr && element->IsActive();
}

void HamburgerMenu::OnEnable() {
  if (UI::UIElement* element = parentElement.Get()) StartTask(element->ForceHide());
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Added before the drawer can be opened, so the close action that OnClickShow adds later ends
    // up above it.
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHome));
  }
}

void HamburgerMenu::OnDisable() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // An open drawer goes with the component, and so does its close.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHide));
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHome));
  }
}

void HamburgerMenu::OnClickShow() {
  UI::UIElement* element = parentElement.Get();
  if (element == nullptr) return Guard::Fail("HamburgerMenu.OnClickShow", "the drawer element is missing");
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Taken off first, so pressing the button on an open drawer still leaves a single close
    // action.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHide));
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHide));
  }
  StartTask(element->Show());
  // Redrawn at each opening, which picks up settings changed elsewhere since the last one.
  UpdateButtons();
}

void HamburgerMenu::OnClickHide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHide));
  }
  UI::UIElement* element = parentElement.Get();
  if (element == nullptr) return Guard::Fail("HamburgerMenu.OnClickHide", "the drawer element is missing");
  StartTask(element->Hide());
}

void HamburgerMenu::OnClickHome() { StartTask(HomeRoutine()); }

Engine::Task<void> HamburgerMenu::HomeRoutine() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    // Taken off before the wait, so a back press during the hide no longer runs the close. The
    // home action stays until the component is disabled.
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &HamburgerMenu::OnClickHide));
  }
  // Without a drawer element there is nothing to wait for, and the listeners are called at once.
  if (UI::UIElement* element = parentElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  onClickHome.Invoke();
}

void HamburgerMenu::UpdateButtons() {
  SetLook(*this, musicButton, PrefsHelper::Music());
  SetLook(*this, sfxButton, PrefsHelper::Sound());
  SetLook(*this, vibrationButton, PrefsHelper::Vibration());
}

void HamburgerMenu::OnClickMusic() { Flip(&PrefsHelper::Music, &PrefsHelper::SetMusic, musicButton); }
void HamburgerMenu::OnClickSFX() { Flip(&PrefsHelper::Sound, &PrefsHelper::SetSound, sfxButton); }
void HamburgerMenu::OnClickVibration() {
  Flip(&PrefsHelper::Vibration, &PrefsHelper::SetVibration, vibrationButton);
}

void HamburgerMenu::Flip(bool (*read)(), void (*write)(bool), const Engine::WeakRef<UI::Base::Button>& toggle) {
  write(!read());
  // Reads the setting again instead of reusing the inverted value, so the toggle shows what the
  // setting now reports.
  SetLook(*this, toggle, read());
}

}  // namespace Fenra
