#include "game/ui/widgets/ticket_module.h"

#include "game/core/localization_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/time_manager.h"
#include "game/data/time_extensions.h"
#include "game/data/wallet.h"

#include <string>

namespace Fenra {
namespace {

// Countdowns at or below this read as run out.
constexpr Engine::TimeSpan kRunOut = Engine::TimeSpan::FromMilliseconds(1);

std::string Translate(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  return localization != nullptr ? localization->GetTranslatedText(text) : text;
}

// Minutes and seconds below an hour; a longer span keeps its hours (and days) in front, so a
// long free-ticket period does not read as a short one.
std::string CountdownText(Engine::TimeSpan left) {
  return Fenra::Extensions::Database::ExtensionMethods::ToDynamicTimeString(left);
}

}  // namespace

void TicketModule::UpdateTimerText() {
  Engine::UI::Text* label = timeText.Get();
  if (label == nullptr) return;
  const TimeManager* clock = TimeManager::Instance();
  if (Database::Wallet::Wallet::HaveFreeTicket()) {
    label->SetColor(kFreeTicketColor);
    const Engine::TimeSpan left = clock != nullptr ? clock->FreeTicket() : Engine::TimeSpan{};
    label->SetText(left <= kRunOut ? Translate("End") : CountdownText(left));
    return;
  }
  label->SetColor(kPlainColor);
  const Engine::TimeSpan left = clock != nullptr ? clock->TicketRefill() : Engine::TimeSpan{};
  label->SetText(left <= kRunOut ? std::string() : CountdownText(left));
}

void TicketModule::OnCounterEnabled() {
  UpdateTimerText();
  const Engine::WeakRef<TicketModule> self(this);
  const auto redraw = [self] {
    if (TicketModule* module = self.Get()) module->UpdateTimerText();
  };
  // "End" is a translated text.
  languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe(redraw);
  TimeManager* clock = TimeManager::Instance();
  if (clock == nullptr) return;
  freeTicketTimeChanged_ = clock->onFreeTicketTimeChanged.Subscribe(redraw);
  ticketRefillTimeChanged_ = clock->onTicketRefillTimeChanged.Subscribe(redraw);
}

void TicketModule::OnCounterDisabled() {
  freeTicketTimeChanged_.Reset();
  ticketRefillTimeChanged_.Reset();
  languageChanged_.Reset();
}

}  // namespace Fenra
