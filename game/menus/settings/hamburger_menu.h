#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/events/listener_list.h"

namespace Fenra::UI {
class UIElement;
namespace Base {
class Button;
}
}  // namespace Fenra::UI

namespace Fenra {

// A small drawer behind a menu button: toggles for music, sound effects and vibration (the look
// Selected is on, Active off) and a home button. While the component is enabled the back key runs
// the home action; while the drawer is open the back key closes it first.
class HamburgerMenu final : public Engine::Component {
 public:
  // Prefab set-up.
  Engine::WeakRef<UI::Base::Button> musicButton;
  Engine::WeakRef<UI::Base::Button> sfxButton;
  Engine::WeakRef<UI::Base::Button> vibrationButton;
  Engine::WeakRef<UI::UIElement> parentElement;
  // Raised once the drawer has closed for the home action.
  UI::Events::ListenerList<> onClickHome;

  bool IsOpen() const;
  // Pushes OnClickHide onto the back-key stack (once), starts the show and redraws the toggles.
  void OnClickShow();
  // Removes OnClickHide from the back-key stack and starts the hide.
  void OnClickHide();
  // Hides the drawer, waits for the hide, then raises onClickHome.
  void OnClickHome();
  // Each toggle, with force: Selected when its setting is on, Active when off.
  void UpdateButtons();
  // Each inverts its setting and redraws its own toggle (with force).
  void OnClickMusic();
  void OnClickSFX();
  void OnClickVibration();

 protected:
  // The drawer starts closed, and the home action goes onto the back-key stack.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Task<void> HomeRoutine();
  // Inverts the saved setting and redraws the toggle to its new value, with force.
  void Flip(bool (*read)(), void (*write)(bool), const Engine::WeakRef<UI::Base::Button>& toggle);
};

}  // namespace Fenra
