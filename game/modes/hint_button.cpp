/*
 * Keeps a booster button's labels and element lists in step with the wallet and routes a press to
 * spending or buying. Wallet changes and the button's own state changes both end in
 * UpdateElements, the one place that redraws it. Spending does not redraw by itself: it relies on
 * the wallet event, which is subscribed in OnEnable and dropped in OnDisable.
 */
#include "game/modes/hint_button.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/shop/hint_buy_canvas.h"
#include "game/tutorial/tutorial_manager.h"

#include <string>

namespace Fenra::GameMode {
namespace {

namespace Items = Fenra::Extensions::Database::ExtensionMethods;

void SetAllActive(const std::vector<Engine::WeakRef<Engine::Node>>& objects, bool active) {
  for (const Engine::WeakRef<Engine::Node>& entry : objects) {
    if (Engine::Node* node = entry.Get()) node->SetActive(active);
  }
}

}  // namespace

void HintButton::OnEnable() {
  Button::OnEnable();
  // The handler holds a weak reference, so a wallet event that reaches it after the button is gone
  // does nothing.
  const Engine::WeakRef<HintButton> self(this);
  walletSubscription_ = Fenra::Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    if (HintButton* button = self.Get()) button->UpdateElements(changed);
  });
}

void HintButton::OnDisable() { walletSubscription_ = {}; }

Engine::Task<void> HintButton::OnStateChanged(Enums::UI::State from, Enums::UI::State to) {
  const Engine::WeakRef<HintButton> self(this);
  Engine::Task<void> changed = Button::OnStateChanged(from, to);
  co_await changed;
  // The button can be destroyed while the base transition is awaited, so no member is touched
  // before this check.
  if (!self) co_return;
  UpdateElements(Type());
}

void HintButton::OnPointerDownHasActive() {
  for (std::string_view step : kHintTutorialSteps) {
    const std::string id(step);
    if (hideTutorial) {
      hideTutorial(id);
    } else if (TutorialManager* tutorial = TutorialManager::Instance()) {
      StartTask(tutorial->HideTutorial(id));
    }
  }
  // A count of 0 or less goes to the purchase, so a press reaches Use only with at least one
  // owned; Use does not check the count itself.
  if (Items::Count(Type()) <= 0) {
    Buy();
  } else {
    Use();
  }
}

void HintButton::OnPointerDownHasDisable() {}

void HintButton::OnPointerDownHasSelect() {}

void HintButton::Buy() {
  if (openPurchase) {
    openPurchase(Type());
    return;
  }
  HintBuyCanvas* popup = HintBuyCanvas::Instance();
  if (popup == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "HintButton.Buy", "there is no purchase popup");
    return;
  }
  popup->Show(Type());
}

void HintButton::Use() {
  const ItemType type = Type();
  if (canApply && !canApply(type)) {
    Engine::Log::Operation(Engine::LogLevel::Info, "HintButton.Use",
                           std::string(ToString(type)) + " cannot be applied now; nothing is spent");
    return;
  }
  Items::Add(type, -1);
  if (onUse) onUse(type);
  onUseEvent.Invoke(type);
}

void HintButton::UpdateElements(ItemType itemType) {
  if (itemType != Type()) return;
  if (State() == Enums::UI::State::Hidden) {
    SetAllActive(onCountZeroElements, false);
    SetAllActive(onCountNotZeroElements, false);
    return;
  }
  const int count = Items::Count(itemType);
  if (Engine::UI::Text* label = countText_.Get()) label->SetText(std::to_string(count));
  // Outside the Hidden state exactly one list is on: with 2 owned the count label reads 2, the
  // zero list goes off and the other on.
  SetAllActive(onCountZeroElements, count == 0);
  SetAllActive(onCountNotZeroElements, count != 0);
  if (Engine::UI::Text* label = priceText_.Get()) label->SetText(std::to_string(Items::Price(itemType)));
}

}  // namespace Fenra::GameMode
