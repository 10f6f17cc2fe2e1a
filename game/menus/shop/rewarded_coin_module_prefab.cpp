/*
 * Builds the free-coins offer on the common popup shell and fills in the references
 * RewardedCoinModule works with. The offer and its inner panel become two separately animated
 * elements, which the module shows and hides side by side. The buttons forward their presses to
 * the module, and the popup is left hidden until its Show.
 */
#include "game/menus/shop/rewarded_coin_module_prefab.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/shop/rewarded_coin_module.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

namespace Fenra {
namespace {

// Above the shop popup, whose close brings the offer up.
constexpr int kSortingOrder = 130;
// Shared by the offer and its panel, so both fades take the same time.
constexpr float kFadeSeconds = 0.2f;

}  // namespace

RewardedCoinModule* BuildRewardedCoinModule(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildRewardedCoinModule", "the parent is missing", nullptr);
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "RewardedCoinModule", kSortingOrder, "Free Coins", {880, 900});
  auto* offer = shell.root->AddComponent<RewardedCoinModule>();
  Prefab::AddFadeAnimations(shell.popup, shell.element, kFadeSeconds, 1.0f);
  offer->uiElement = shell.element;
  // The panel gets an element of its own because the module starts its show and hide separately
  // from the offer's.
  auto* panel = shell.panel->AddComponent<UI::UIElement>();
  // 0.9 here against 1.0 for the offer above is what gives the panel its pop, while the offer just
  // fades.
  Prefab::AddFadeAnimations(shell.panel, panel, kFadeSeconds, 0.9f);
  offer->popupElement = panel;

  Prefab::AddPanelText(shell.panel, "Message", "Watch a video to get free coins!", 48, Prefab::kBodyText,
                       {0, -220}, {780, 140});
  Engine::Node* coin = shell.panel->AddChild("Coin");
  Engine::UI::RectTransform::Of(coin)->AnchorAt(Engine::UI::RectTransform::kTopCenter, {0, -330}, {400, 200});
  Prefab::AddPlainImage(coin, "Icon", {-90, 0}, {160, 160}, Prefab::kUntinted, "Items/Coin_Big");
  Engine::Node* count = Prefab::AddCenteredNode(coin, "Count", {90, 0}, {200, 120});
  // Starts empty; the module writes the amount, such as "+50", each time it opens the offer.
  offer->coinCountText = Prefab::AddPlainLabel(count, "", 80, Prefab::kTextOnLight);
  // The coin node serves as the start of the flight, so moving it in the layout moves that point
  // too.
  offer->claimParticleStartPosition = Engine::UI::RectTransform::Of(coin);

  // Both listeners share this weak reference and do nothing once the module is gone.
  const Engine::WeakRef<RewardedCoinModule> target(offer);
  UI::Base::Button* watch =
      Prefab::AddPanelButton(shell.panel, "WatchButton", "Watch", Prefab::kRewardedButton, {0, 210}, {420, 150});
  watch->AddClickListener([target] {
    if (RewardedCoinModule* self = target.Get()) self->OnClickWatch();
  });
  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 50}, {360, 120});
  close->AddClickListener([target] {
    if (RewardedCoinModule* self = target.Get()) self->OnClickClose();
  });
  shell.popup->SetActive(false);
  return offer;
}

}  // namespace Fenra
