/*
 * Draws an item counter and replays its animations when the number is redrawn. Wallet changes and
 * the enable read the real count, while AddFakeCount only raises the displayed one; both pass
 * through Show, which stores the number and has UpdatePoint draw it. Registrations made in
 * OnEnable are undone in OnDisable.
 */
#include "game/ui/widgets/item_module.h"

#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/util/saturating.h"

#include <string>

namespace Fenra {

using Fenra::Extensions::Database::ExtensionMethods::Count;
using Fenra::Extensions::Database::ExtensionMethods::Max;

void ItemModule::DrawInfinity(Engine::UI::Text& label) {
  // An "8" turned by 90 degrees looks like the infinity sign. Whoever writes plain text to the
  // label later must set the rotation back to 0.
  label.SetText("8");
  if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(label.GetNode())) {
    rect->SetLocalEulerAngles({0, 0, 90});
  }
}

void ItemModule::UpdateCount() { Show(Count(type)); }

// Leaves the wallet alone, so the addition lasts only until the next UpdateCount: a shown 5 plus 3
// reads 8, then the wallet's count replaces it.
void ItemModule::AddFakeCount(int count) { Show(Saturating::Add(displayedCount_, count)); }

void ItemModule::Show(int count) {
  displayedCount_ = count;
  StartTask(UpdatePoint(displayedCount_));
}

void ItemModule::OnWalletChanged(ItemType changed) {
  if (changed != type) return;
  UpdateCount();
  // The name says when: a counter that hides on zero stays while it has something to show.
  if (hideOnZero && displayedCount_ == 0) StartTask(Hide());
}

// Not a coroutine: the label is drawn before the call returns, and the returned task stands for
// the animations alone.
Engine::Task<void> ItemModule::UpdatePoint(int count) {
  if (Engine::UI::Text* label = countText.Get()) {
    // Colour and rotation are reset on each redraw because the label may still carry the
    // free-ticket look.
    label->SetColor(kPlainColor);
    label->SetText(std::to_string(count));
    if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(label->GetNode())) {
      rect->SetLocalEulerAngles({0, 0, 0});
    }
    if (type == ItemType::Ticket) {
      if (Database::Wallet::Wallet::HaveFreeTicket()) {
        label->SetColor(kFreeTicketColor);
        // Replaces the number written above, so no count is seen during a free period.
        DrawInfinity(*label);
      } else if (const int max = Max(ItemType::Ticket); Count(ItemType::Ticket) <= max) {
        // With a maximum of 5, a wallet count of 3 is drawn as "3/5", while 7 is above the maximum
        // and stays a plain "7".
        label->SetText(label->GetText() + "/" + std::to_string(max));
      }
    }
  }
  if (onCountChangeAnimations.empty()) return Engine::CompletedTask();
  // A redraw while the animations still run does not restart them.
  const Fenra::UI::Animation::UIAnimation* first = onCountChangeAnimations.front().Get();
  // The first entry stands for the whole list; if it is gone, the list is played again.
  if (first != nullptr && first->IsPlaying()) return Engine::CompletedTask();
  return Fenra::Extensions::UI::Animation::ExtensionMethods::PlayAll(onCountChangeAnimations, false);
}

void ItemModule::OnEnable() {
  // The element's own enable step (show on enable) is left out on purpose: a counter only draws.
  const Engine::WeakRef<ItemModule> self(this);
  walletChanged_ = Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    if (ItemModule* module = self.Get()) module->OnWalletChanged(changed);
  });
  ItemParticleAnimationManager::RegisterFlightTarget(this);
  if (setReferenceParticleManager) {
    Engine::UI::RectTransform* target = icon.Get();
    ItemParticleAnimationManager* manager = ItemParticleAnimationManager::Instance();
    if (target != nullptr && manager != nullptr) manager->SetEndPositionReference(type, target);
  }
  // The first draw takes the wallet's path, so a counter with hideOnZero that is enabled at zero
  // starts its hide straight away.
  OnWalletChanged(type);
  OnCounterEnabled();
}

void ItemModule::OnDisable() {
  // The hook runs first here and last in OnEnable, so in both it finds the wallet subscription and
  // the flight target still in place.
  OnCounterDisabled();
  walletChanged_.Reset();
  ItemParticleAnimationManager::UnregisterFlightTarget(this);
  UIElement::OnDisable();
}

}  // namespace Fenra
