/*
 * Builds the node tree of the daily gift popup in code and wires it to a DailyRewardCanvas.
 * BuildDailyRewardCanvas makes the shell, then adds the coin counter, the three cards, the claim
 * panel and the close button, storing references in the popup's fields as it goes. Button
 * listeners hold the popup weakly and pass presses to its click methods. The tree is handed over
 * switched off, in the state from which the popup's Show starts.
 */
#include "game/menus/daily_reward/daily_reward_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/menus/daily_reward/daily_reward_canvas.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::UI::DailyReward {
namespace {

using Engine::UI::RectTransform;

// Over the main menu and the race screen (105), under the hint popup's shop (125) and the
// shop-return offer (130).
constexpr int kSortingOrder = 115;
constexpr Engine::Vector2 kPanelSize{960, 1300};
constexpr Engine::Vector2 kCardSize{260, 380};
// Measured between card centres: cards 260 wide leave gaps of 40. The row reaches from -430 to
// 430, which leaves 50 on either side of the 960 wide panel.
constexpr float kCardSpacing = 300;

// A button whose caption the code writes (a plain label, so no translation replaces it), from
// the parent's bottom centre.
Base::Button* AddWrittenCaptionButton(Engine::Node* parent, const char* name, std::string caption, Engine::Color color,
                                      Engine::Vector2 fromBottom, Engine::Vector2 size) {
  Engine::Node* node = parent->AddChild(name);
  RectTransform::Of(node)->AnchorAt(RectTransform::kBottomCenter, fromBottom, size);
  Prefab::AddButtonFace(node, color);
  auto* button = node->AddComponent<Base::Button>();
  Base::Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  Engine::Node* label = node->AddChild("Label");
  Prefab::Stretch(label);
  look.text = Prefab::AddPlainLabel(label, std::move(caption), 52, Prefab::kTextOnDark);
  // The label has to be in look before this call, which is given a copy of it. The button has just
  // the Active state, the one under which the popup later writes the caption.
  button->SetStates({look});
  return button;
}

// One card: a face with a coin and its amount, a sparkle behind them for the turned card, and a
// face-down cover over everything. It pops in when the popup opens and pulses as it turns.
void AddCard(DailyRewardCanvas* popup, Engine::Node* panel, int index) {
  const std::string name = "Card" + std::to_string(index + 1);
  // Centres the middle card: index 0, 1 and 2 give x = -300, 0 and 300.
  Engine::Node* node = Prefab::AddCenteredNode(panel, name, {kCardSpacing * static_cast<float>(index - 1), 20}, kCardSize);
  Prefab::AddButtonFace(node, Prefab::kRewardPanel);
  auto* card = node->AddComponent<Base::Button>();

  // The children are added from back to front: sparkle, coin, amount, cover. Changing the order
  // would change what covers what.
  Engine::Node* sparkle = Prefab::AddPlainImage(node, "Sparkle", {0, 40}, {230, 230}, Prefab::kCardHighlight,
                                                Prefab::kRoundedSprite);
  sparkle->SetActive(false);
  Prefab::AddPlainImage(node, "Coin", {0, 40}, {170, 170}, Prefab::kUntinted, "Items/Coin_Big");
  Engine::UI::Text* amount =
      Prefab::AddPlainLabelAt(node, "Amount", {0, -120}, {240, 100}, "0", 72, Prefab::kTextOnDark);
  // Sparkle and amount start off and the cover starts on, the same face-down state that Show
  // restores before each deal.
  amount->GetNode()->SetActive(false);
  Engine::Node* cover = Prefab::AddPlainImage(node, "Cover", {0, 0}, kCardSize, Prefab::kHiddenCard,
                                              Prefab::kRoundedSprite);
  // A child of the cover, so the question mark disappears together with it when the card is
  // revealed.
  Prefab::AddPlainLabelAt(cover, "Mark", {0, 0}, {200, 200}, "?", 150, Prefab::kTextOnDark);

  // The popup finds the parts of a card by its index in these parallel lists. Each call must
  // therefore add exactly one entry to every list, and the calls must come in card order.
  popup->rewardButtons.emplace_back(card);
  popup->rewardParticles.emplace_back(sparkle);
  popup->rewardsHidden.emplace_back(cover);
  popup->rewardTexts.emplace_back(amount);
  popup->coinStartPositions.emplace_back(RectTransform::Of(node));
  popup->frontAnimations.emplace_back(
      Prefab::AddScaleAnimation(node, {0.6f, 0.6f, 1}, {1, 1, 1}, 0.3f, Engine::Tweening::Ease::OutBack));
  // The popup waits 250 ms after starting this animation before it swaps the cover for the amount,
  // so a change of the length here should be matched against that wait.
  popup->backAnimations.emplace_back(Prefab::AddPulseAnimation(node, 1.12f, 0.5f));

  const Engine::WeakRef<DailyRewardCanvas> target(popup);
  // The listener keeps a weak reference, so a press after the popup is destroyed does nothing. The
  // index is captured by value, because the parameter is gone by the time of a press.
  card->AddClickListener([target, index] {
    DailyRewardCanvas* self = target.Get();
    if (self == nullptr) return;
    if (index == 0) self->OnClickReward1();
    if (index == 1) self->OnClickReward2();
    if (index == 2) self->OnClickReward3();
  });
}

// The popup's coin counter where the menu's is, on a canvas of its own.
void AddCoinCounter(DailyRewardCanvas* popup, Engine::Node* parent) {
  Engine::Node* node = parent->AddChild("CoinCounter");
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, {-200, -60}, {360, 110});
  auto* canvas = node->AddComponent<Engine::UI::Canvas>();
  // One above the popup, so 116. The order matters while the popup switches override sorting on
  // for a claim, which lifts the counter over the cards during the flight.
  canvas->SetSortingOrder(kSortingOrder + 1);
  // The plate is only for display, so it is taken out of pointer hits and cannot swallow presses
  // meant for something beneath it.
  Prefab::AddButtonFace(node, Prefab::kCounterPlate)->SetRaycastTarget(false);
  Engine::Node* icon = Prefab::AddPlainImage(node, "Icon", {0, 0}, {80, 80}, Prefab::kUntinted, "Items/Coin_Small");
  // The helper centres the icon; this moves it to the left edge of the plate, 16 units in.
  RectTransform::Of(icon)->AnchorAt(RectTransform::kMiddleLeft, {16, 0}, {80, 80});
  auto* counter = node->AddComponent<ItemModule>();
  counter->type = ItemType::Coin;
  counter->icon = RectTransform::Of(icon);
  Engine::UI::Text* label = Prefab::AddLabelChild(node, "Label", "0", 56, Prefab::kTextOnDark);
  counter->countText = label;
  counter->onCountChangeAnimations = {Prefab::AddPulseAnimation(label->GetNode(), 1.15f, 0.3f)};
  // The popup needs both references: the counter to change the number, and the canvas to raise and
  // lower it.
  popup->coinModule = counter;
  popup->coinModuleCanvas = canvas;
}

}  // namespace

DailyRewardCanvas* BuildDailyRewardCanvas(Engine::Node* parent) {
  // A missing parent is reported and gives null, so the caller has to check the result.
  if (parent == nullptr) return Guard::Fail("BuildDailyRewardCanvas", "the parent is missing", nullptr);
  Prefab::PopupShell shell =
      Prefab::BuildPopupShell(parent, "DailyRewardCanvas", kSortingOrder, "Daily Reward", kPanelSize);
  // The component goes on the shell's root, while the node switched off at the end is shell.popup.
  // The two are kept apart so that hiding the visible part does not switch off the component that
  // runs the tasks.
  auto* popup = shell.root->AddComponent<DailyRewardCanvas>();
  Prefab::AddFadeAnimations(shell.popup, shell.element, 0.2f, 1.0f);
  popup->uiElement = shell.element;
  AddCoinCounter(popup, shell.popup);

  Prefab::AddPanelText(shell.panel, "Hint", "Pick a card!", 52, Prefab::kBodyText, {0, -210}, {800, 100});
  // The calls run in index order, which is what makes entry i of the popup's lists belong to card
  // i.
  for (int i = 0; i < DailyRewardCanvas::kCards; ++i) AddCard(popup, shell.panel, i);

  const Engine::WeakRef<DailyRewardCanvas> target(popup);
  // The claim buttons get a panel with a UIElement of its own, so they can fade in after the
  // reveal while the rest of the popup is already on screen.
  Engine::Node* claimPanel = shell.panel->AddChild("ClaimPanel");
  Prefab::Stretch(claimPanel);
  auto* claimElement = claimPanel->AddComponent<UIElement>();
  Prefab::AddFadeAnimations(claimPanel, claimElement, 0.2f, 0.9f);
  popup->popupElement = claimElement;
  // This caption is rewritten with the amount of the turned card, hence the plain label, while
  // "Claim All" beside it stays fixed. At x = -210 and 210 with a width of 400, the two buttons
  // leave a gap of 20.
  Base::Button* claim =
      AddWrittenCaptionButton(claimPanel, "ClaimButton", "Claim", Prefab::kPlainButton, {-210, 230}, {400, 160});
  claim->AddClickListener([target] {
    if (DailyRewardCanvas* self = target.Get()) self->OnClickClaim();
  });
  popup->claimButton = claim;
  Base::Button* rewarded = Prefab::AddPanelButton(claimPanel, "RewardedClaimButton", "Claim All",
                                                  Prefab::kRewardedButton, {210, 230}, {400, 160});
  rewarded->AddClickListener([target] {
    if (DailyRewardCanvas* self = target.Get()) self->OnClickRewardedClaim();
  });
  popup->rewardedClaimButton = rewarded;
  claimPanel->SetActive(false);

  // Placed on the main panel and not on the claim panel, so the player can leave before turning a
  // card.
  Base::Button* close =
      Prefab::AddPanelButton(shell.panel, "CloseButton", "Close", Prefab::kSecondaryButton, {0, 60}, {360, 120});
  close->AddClickListener([target] {
    if (DailyRewardCanvas* self = target.Get()) self->OnClickClose();
  });
  // Switched off last, once everything is attached; the popup's Show brings it up through
  // uiElement.
  shell.popup->SetActive(false);
  return popup;
}

}  // namespace Fenra::UI::DailyReward
