#include "game/ui/widgets/item_module.h"

#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/util/saturating.h"

#include <string>

namespace Fenra {

void ItemModule::UpdateCount() {
  displayedCount_ = Fenra::Extensions::Database::ExtensionMethods::Count(type);
  Redraw();
}

void ItemModule::AddFakeCount(int count) {
  displayedCount_ = Saturating::Add(displayedCount_, count);
  Redraw();
}

void ItemModule::Redraw() {
  if (Engine::UI::Text* label = countText.Get()) label->SetText(std::to_string(displayedCount_));
}

void ItemModule::OnEnable() {
  UIElement::OnEnable();
  const Engine::WeakRef<ItemModule> self(this);
  walletChanged_ = Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    ItemModule* module = self.Get();
    if (module != nullptr && changed == module->type) module->UpdateCount();
  });
  UpdateCount();
  ItemParticleAnimationManager::RegisterFlightTarget(this);
  if (!setReferenceParticleManager) return;
  Engine::UI::RectTransform* target = icon.Get();
  if (target == nullptr) return;
  if (ItemParticleAnimationManager* manager = ItemParticleAnimationManager::Instance()) {
    manager->SetEndPositionReference(type, target);
  }
}

void ItemModule::OnDisable() {
  walletChanged_.Reset();
  ItemParticleAnimationManager::UnregisterFlightTarget(this);
  UIElement::OnDisable();
}

}  // namespace Fenra
