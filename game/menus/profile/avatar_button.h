#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween/tween.h"
#include "game/data/classes.h"

#include <functional>
#include <string>

namespace Engine {
class Node;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Fenra {

// One avatar of the profile popup's grid: its picture, the rewarded-ad mark of a locked avatar and
// the focus mark. A press hands the button to onSelect.
class AvatarButton final : public Engine::Component {
 public:
  // The length of the focus tween, in scaled seconds, and the scale of a focused button.
  static constexpr float kFocusSeconds = 0.1f;
  static constexpr float kFocusedScale = 1.2f;

  // Called with this button on a press (may be empty).
  std::function<void(AvatarButton*)> onSelect;
  Classes::AvatarData avatarData;

  // Prefab set-up.
  Engine::WeakRef<Engine::UI::Image> avatarImage;
  // The material parameter that draws a locked avatar (1 locked, 0 the default material).
  std::string lockedMaterial = "_Grayscale";
  Engine::WeakRef<Engine::Node> rewardedIcon;
  Engine::WeakRef<Engine::Node> selectedIcon;

  // Keeps the record and draws the button; a hidden avatar's button is made invisible.
  void Initialize(const Classes::AvatarData& data);
  // Bound to the button: invokes onSelect with this button when one is set.
  void OnClick();
  // Shows or hides the focus mark and tweens the button's scale to kFocusedScale or 1.
  void Focus(bool status);
  bool Focused() const { return focused_; }

 private:
  bool focused_ = false;
  // The running focus tween: a new focus ends it, so two never write the scale at once.
  Engine::Tweening::Tween focusTween_;
};

}  // namespace Fenra
