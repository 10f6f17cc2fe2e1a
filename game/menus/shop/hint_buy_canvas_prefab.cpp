#include "game/menus/shop/hint_buy_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"

namespace Fenra {

namespace {

// Under the shop popup (110), which opens over this one when coins are short; over the race
// screen (105) and the mode screens.
constexpr int kSortingOrder = 108;
constexpr const char* kCoinSprite = "sprites/items/coin.png";

// The hint's small picture at the button's left, with a plain count ("x1") under it.
Engine::UI::Image* AddSmallIcon(Engine::Node* button, const char* count, float x) {
  Engine::Node* icon = Prefab::AddPlainImage(button, "SmallIcon", {x, 12}, {96, 96}, Prefab::kUntinted);
  Engine::Node* countNode = Prefab::AddCenteredNode(button, "Count", {x, -52}, {120, 50});
  Prefab::AddPlainLabel(countNode, count, 36, Prefab::kTextOnDark);
  return icon->GetComponent<Engine::UI::Image>();
}

// A coin purchase: the small icon and count at the left, the price (the Active look's caption) in
// the middle and a coin at the right.
UI::Base::Button* AddCoinPurchase(HintBuyCanvas* popup, Engine::Node* panel, const char* name, const char* count,
                                  float x) {
  UI::Base::Button* button =
      Prefab::AddPanelButton(panel, name, "0", Prefab::kPrimaryButton, {x, 240}, {380, 170});
  popup->smallIcons.emplace_back(AddSmallIcon(button->GetNode(), count, -125));
  Prefab::AddPlainImage(button->GetNode(), "Coin", {130, 0}, {64, 64}, Prefab::kGold, kCoinSprite);
  return button;
}

}  // namespace

HintBuyCanvas* BuildHintBuyCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildHintBuyCanvas", "the parent is missing");
    return nullptr;
  }
  Prefab::PopupShell shell = Prefab::BuildPopupShell(parent, "HintBuyCanvas", kSortingOrder, "", {900, 1300});
  auto* popup = shell.root->AddComponent<HintBuyCanvas>();
  popup->uiElement = shell.element;
  popup->hintName = shell.title;

  Engine::Node* icon = shell.panel->AddChild("BigIcon");
  Engine::UI::RectTransform::Of(icon)->AnchorAt(Engine::UI::RectTransform::kTopCenter, {0, -200}, {280, 280});
  auto* image = icon->AddComponent<Engine::UI::Image>();
  image->SetRaycastTarget(false);
  popup->bigIcon = image;
  popup->hintInfo = Prefab::AddPanelText(shell.panel, "Info", "", 46, Prefab::kBodyText, {0, -490}, {800, 150});

  const Engine::WeakRef<HintBuyCanvas> target(popup);
  // The ad option: one hint for a rewarded ad, with the coins it would also take at the right.
  UI::Base::Button* rewarded = Prefab::AddPanelButton(shell.panel, "RewardedBuyButton", "Free",
                                                      Prefab::kRewardedButton, {0, 440}, {780, 170});
  rewarded->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->OnClickRewardedBuy();
  });
  popup->buyRewarded = rewarded;
  popup->smallIcons.emplace_back(AddSmallIcon(rewarded->GetNode(), "x1", -315));
  Engine::Node* plus = Prefab::AddCenteredNode(rewarded->GetNode(), "RewardedPlus", {220, 0}, {170, 80});
  popup->rewardedPlusText = Prefab::AddPlainLabel(plus, "", 48, Prefab::kTextOnDark);
  Engine::Node* plusCoin =
      Prefab::AddPlainImage(rewarded->GetNode(), "RewardedPlusCoin", {330, 0}, {64, 64}, Prefab::kGold, kCoinSprite);
  plusCoin->SetActive(false);
  popup->rewardedPlusCoinIcon = plusCoin;

  UI::Base::Button* one = AddCoinPurchase(popup, shell.panel, "Buy1Button", "x1", -200);
  one->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->OnClickBuy1();
  });
  popup->buy1 = one;
  UI::Base::Button* ten = AddCoinPurchase(popup, shell.panel, "Buy10Button", "x10", 200);
  ten->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->OnClickBuy10();
  });
  popup->buy10 = ten;

  UI::Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 50}, {360, 130});
  close->AddClickListener([target] {
    if (HintBuyCanvas* self = target.Get()) self->Hide();
  });
  shell.popup->SetActive(false);
  return popup;
}

}  // namespace Fenra
