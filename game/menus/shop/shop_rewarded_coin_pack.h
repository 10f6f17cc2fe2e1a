#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Fenra {

// A shop item that gives the shop-return amount of coins (ShopReturnRewardedCoin) for a rewarded
// ad, five coins per icon; it may be pressed again and again.
class ShopRewardedCoinPack : public Engine::Component {
 public:
  static constexpr int kCoinsPerIcon = 5;

  // The coins of the current press, read at every press.
  int reward = 0;
  // Prefab set-up: where the coin icons start and the amount shown on the pack.
  Engine::WeakRef<Engine::UI::RectTransform> claimParticleStartPosition;
  Engine::WeakRef<Engine::UI::Text> countText;

  // The pack's press: a rewarded ad of its own (also while another runs); a rewarded one logs the
  // shop's rewarded events and flies reward / 5 icons of 5 coins.
  void OnClick();

 protected:
  // Shows the amount, without a sign.
  void OnEnable() override;

 private:
  Engine::Task<void> Claim();
};

}  // namespace Fenra
