#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"

#include <vector>

namespace Fenra::Extensions::UI {

// Look-ups of button looks and state changes of several buttons.
class ExtensionMethods {
 public:
  using Button = Fenra::UI::Base::Button;
  using ButtonState = Fenra::UI::Base::Button::ButtonState;

  // The first look of the list whose state is the given one, or null.
  static ButtonState* Get(std::vector<ButtonState>& list, Fenra::Enums::UI::State state);
  static const ButtonState* Get(const std::vector<ButtonState>& list, Fenra::Enums::UI::State state);

  // Sets the state of every button, in list order, without force: the changes of all but the last
  // button are started as their buttons' work and not waited for; the task completes with the last
  // one's. Missing entries are logged and skipped; an empty list completes at once.
  static Engine::Task<void> SetState(std::vector<Engine::WeakRef<Button>> buttons, Fenra::Enums::UI::State state);
};

}  // namespace Fenra::Extensions::UI
