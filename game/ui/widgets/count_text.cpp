/*
 * Keeps a ticket price label up to date by sending wallet changes, language changes and the enable
 * itself through UpdateText, which chooses between the free-ticket sign and the translated price.
 * The two subscriptions last from enable to disable.
 */
#include "game/ui/widgets/count_text.h"

#include "engine/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/data/wallet.h"
#include "game/ui/widgets/item_module.h"
#include "game/util/guard.h"

namespace Fenra::UI::Modules::Ticket {

void CountText::UpdateText(ItemType type) {
  if (type != ItemType::Ticket) return;
  Engine::UI::Text* label = GetNode() != nullptr ? GetNode()->GetComponent<Engine::UI::Text>() : nullptr;
  if (label == nullptr) return Fenra::Guard::Warn("CountText.UpdateText", "no text label on the node");
  if (Database::Wallet::Wallet::HaveFreeTicket()) {
    ItemModule::DrawInfinity(*label);
    return;
  }
  // DrawInfinity turns the label by 90 degrees, so the rotation must be undone here or the price
  // would stand on its side after a free period.
  if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(GetNode())) rect->SetLocalEulerAngles({0, 0, 0});
  const LocalizationManager* localization = LocalizationManager::Instance();
  label->SetText(localization != nullptr ? localization->GetTranslatedText("x1") : "x1");
}

void CountText::OnEnable() {
  // The callbacks hold a weak reference, so a call that arrives after the component is destroyed
  // does nothing.
  const Engine::WeakRef<CountText> self(this);
  walletChanged_ = Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType changed) {
    if (CountText* countText = self.Get()) countText->UpdateText(changed);
  });
  languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([self] {
    if (CountText* countText = self.Get()) countText->UpdateText(ItemType::Ticket);
  });
  UpdateText(ItemType::Ticket);
}

void CountText::OnDisable() {
  walletChanged_.Reset();
  languageChanged_.Reset();
}

}  // namespace Fenra::UI::Modules::Ticket
