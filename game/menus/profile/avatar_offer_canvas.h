#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/util/singleton_behaviour.h"

#include <optional>

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The hidden-avatar offer: a hidden avatar, taken in the remote order VipAvatarOrder, that a
// rewarded ad unlocks. Shown at most once per next Main level. One instance.
class SpecialAvatarCanvas final : public SingletonBehaviour<SpecialAvatarCanvas, SingleInstanceRule::FirstWins> {
 public:
  static SpecialAvatarCanvas* Instance() { return instance; }

  // The popup (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  // The avatar offered last.
  std::optional<int> OfferedAvatar() const { return offeredAvatar_; }

  bool IsShowing() const;
  // Shows the offer only when the popup is not up, the remote gate allows it, it has not shown
  // for the current next Main level index ("SpecialAvatarCanvasShowLevel") and a hidden avatar
  // remains; records that level and, once shown, pushes Hide onto the back-key stack.
  void Show();
  // Removes its back-key action and hides the popup.
  void Hide();

  // The first avatar of VipAvatarOrder that the data store lists as hidden; none when none is.
  static std::optional<int> NextHiddenAvatar();

 private:
  Engine::Task<void> ShowAndListen(Engine::WeakRef<UI::UIElement> element);

  std::optional<int> offeredAvatar_;
};

}  // namespace Fenra
