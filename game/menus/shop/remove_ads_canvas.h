#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The remove-ads offer popup. One instance.
class RemoveAdsCanvas final : public SingletonBehaviour<RemoveAdsCanvas, SingleInstanceRule::FirstWins> {
 public:
  static RemoveAdsCanvas* Instance() { return instance; }

  // The popup (prefab set-up).
  Engine::WeakRef<UI::UIElement> uiElement;

  bool IsShowing() const;
  // Shows the offer (appear sound) only when the remote gate allows it, the player does not own
  // RemoveAds and the popup is not up; once shown, pushes Hide onto the back-key stack. Not waited
  // for: the show runs as work of this component.
  void Show();
  // Removes its back-key action and hides the popup.
  void Hide();

 private:
  Engine::Task<void> ShowAndListen(Engine::WeakRef<UI::UIElement> element);
};

}  // namespace Fenra
