#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The shop-return offer: each time the player leaves the shop (the page or the popup), free coins
// for a rewarded ad. After a rewarded ad the coins fly to the coin counter, five per icon, and the
// offer closes. It has no back-key entry. One instance.
class RewardedCoinModule final : public SingletonBehaviour<RewardedCoinModule, SingleInstanceRule::FirstWins> {
 public:
  static RewardedCoinModule* Instance() { return instance; }

  // Coins per icon.
  static constexpr int kCoinsPerIcon = 5;

  // Prefab set-up: the offer, its inner panel (close and watch buttons), the offered amount and
  // where the coin icons start.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<UI::UIElement> popupElement;
  Engine::WeakRef<Engine::UI::Text> coinCountText;
  Engine::WeakRef<Engine::UI::RectTransform> claimParticleStartPosition;

  // From Show until the end of Hide.
  bool isShow = false;
  // While a watch press is being served (and after a rewarded one, until the next Show).
  bool hasClickWatch = false;

  // Shows "+<amount>", plays the appear sound and opens the offer; completes once it has closed.
  // Already open: completes at once and changes nothing (no sound, no second show, the watch
  // press stays as it is).
  Engine::Task<void> Show();
  // Closes the offer: the panel's hide is started, the offer's waited for.
  Engine::Task<void> Hide();
  // Completes on the first frame the offer is closed (at once when it is).
  Engine::Task<void> WaitUntilClosed();
  // The close button: starts Hide. Works at any time, also while an ad or the coins run.
  void OnClickClose();
  // The watch button: one rewarded ad at a time; only a rewarded one pays the coins (the amount
  // read after the ad) and then closes the offer. Any other result lets the player try again.
  void OnClickWatch();

 private:
  Engine::Task<void> Watch();
};

}  // namespace Fenra
