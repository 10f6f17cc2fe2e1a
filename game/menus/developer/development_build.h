#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <functional>
#include <optional>
#include <string_view>

namespace Engine::UI {
class InputField;
}

namespace Fenra::UI::Base {
class Toggle;
}

namespace Fenra::Developer {

// The testers' panel: a speed toggle, a remove-ads toggle, a level field with its button and a
// button that opens the mediation SDK's own debugger. The builder binds each control to its
// handler. The panel keeps no state of its own: the speed is the host's time scale, remove-ads the
// wallet's count and the level the Main mode's progress list.
class DevelopmentBuild : public Engine::Component {
 public:
  // The time scale while the speed toggle is on.
  static constexpr double kFastTimeScale = 2.5;

  // Prefab set-up.
  Engine::WeakRef<Fenra::UI::Base::Toggle> speedToggle;
  Engine::WeakRef<Fenra::UI::Base::Toggle> adsToggle;
  // The level number, counted from 1.
  Engine::WeakRef<Engine::UI::InputField> levelInputField;
  // The Main mode's progress list (its ForceSetLevel, given the level's index), which lives above
  // the menus: the scene sets it.
  std::function<void(int index)> levelDataGroup;

  // The time scale becomes kFastTimeScale when on, 1 when off.
  void OnClickFast(bool on);
  // The wallet count of RemoveAds becomes 1 when on, 0 when off.
  void OnClickRemoveAds(bool on);
  // Reads the field's text as a whole number n and opens level n (index n - 1); a number below 1
  // opens level 1. A text that is not a whole number (an empty one too) is logged and changes
  // nothing, and so is a missing field or list.
  void OnClickSetLevel();
  // Opens the mediation SDK's debugger through the ad facade's mediation adapter (which does so
  // only once the SDK has started); logged when there is no facade.
  void ShowMediationDebugger();

  // The level number a text gives: a whole decimal number (an optional '-', then digits only,
  // within the int range) clamped to at least 1; none for any other text.
  static std::optional<int> ParseLevelNumber(std::string_view text);

 protected:
  // The speed toggle goes off, the remove-ads toggle shows whether the wallet has RemoveAds at 1.
  void Start() override;
};

}  // namespace Fenra::Developer
