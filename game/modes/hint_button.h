#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/enums.h"
#include "game/ui/base/button.h"
#include "game/ui/events/listener_list.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Fenra::GameMode {

// A booster button of the Main play screen, tied to one wallet item (Type). It shows how many the
// player owns and the single price. A press while Active closes the booster tutorial steps and
// then spends one owned booster and reports the use, or, with none owned, opens the purchase popup.
// The play screen sets the state (Active: usable now, Passive: not now, Hidden: not offered).
//
// The purchase popup is HintBuyCanvas and the tutorial overlay TutorialManager, unless the play
// screen (or a test) puts function objects of its own in their place.
class HintButton : public Fenra::UI::Base::Button {
 public:
  // Called after a booster is spent, with Type; may be empty.
  std::function<void(ItemType)> onUse;
  // Raised after onUse, with Type.
  Fenra::UI::Events::ListenerList<ItemType> onUseEvent;
  // Shown while none is owned, resp. while some are.
  std::vector<Engine::WeakRef<Engine::Node>> onCountZeroElements;
  std::vector<Engine::WeakRef<Engine::Node>> onCountNotZeroElements;

  // When set, used instead of HintBuyCanvas::Show to open the purchase popup for the item.
  std::function<void(ItemType)> openPurchase;
  // When set, used instead of TutorialManager::HideTutorial (not waited for) to hide a step.
  std::function<void(const std::string&)> hideTutorial;
  // When set and false for Type, Use spends nothing and reports nothing: the booster cannot be
  // applied now.
  std::function<bool(ItemType)> canApply;

  // Prefab set-up of the labels.
  void SetPriceText(Engine::WeakRef<Engine::UI::Text> label) { priceText_ = label; }
  void SetCountText(Engine::WeakRef<Engine::UI::Text> label) { countText_ = label; }

  virtual ItemType Type() const { return ItemType::Hint_Extra_Move; }
  // Opens the purchase popup for Type.
  virtual void Buy();
  // Spends one of Type (the wallet's change redraws the button), then onUse, then onUseEvent.
  virtual void Use();
  virtual void ChangeUsingCount(int count) { static_cast<void>(count); }
  void CoinNotEnough() {}

  // For Type only: with the button Hidden, every element of both lists off (labels untouched);
  // otherwise the owned count and the price in the labels and the list matching the count on.
  void UpdateElements(ItemType itemType);

  // The booster tutorial steps a press closes, in order.
  static constexpr std::string_view kHintTutorialSteps[] = {
      TutorialStepIds::HintRemoveStep1, TutorialStepIds::HintDoubleStep1, TutorialStepIds::HintExtraStep1,
      TutorialStepIds::HintFiftyFiftyStep1};

 protected:
  void OnEnable() override;
  void OnDisable() override;
  Engine::Task<void> OnStateChanged(Enums::UI::State from, Enums::UI::State to) override;
  void OnPointerDownHasActive() override;
  void OnPointerDownHasDisable() override;
  void OnPointerDownHasSelect() override;

 private:
  Engine::WeakRef<Engine::UI::Text> priceText_;
  Engine::WeakRef<Engine::UI::Text> countText_;
  Engine::Subscription walletSubscription_;
};

}  // namespace Fenra::GameMode
