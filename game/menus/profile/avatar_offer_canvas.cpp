#include "game/menus/profile/avatar_offer_canvas.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/pref_keys.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>

namespace Fenra {

bool SpecialAvatarCanvas::IsShowing() const {
  const UI::UIElement* element = uiElement.Get();
  return element != nullptr && element->IsActive();
}

std::optional<int> SpecialAvatarCanvas::NextHiddenAvatar() {
  const Database::Database* store = Database::Database::Instance();
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (store == nullptr || remote == nullptr) return std::nullopt;
  std::string_view order = remote->VipAvatarOrder;
  while (!order.empty()) {
    const std::size_t comma = order.find(',');
    std::string_view item = order.substr(0, comma);
    order = comma == std::string_view::npos ? std::string_view{} : order.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    int index = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), index);
    if (error != std::errc{} || end != item.data() + item.size()) continue;
    const Classes::AvatarData* avatar = store->GetAvatarData(index);
    if (avatar != nullptr && avatar->isHidden) return index;
  }
  return std::nullopt;
}

void SpecialAvatarCanvas::Show() {
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "SpecialAvatarCanvas.Show", "the popup element is missing");
    return;
  }
  if (element->IsActive()) return;
  RemoteConfigManager* remote = RemoteConfigManager::Instance();
  Database::Database* store = Database::Database::Instance();
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (remote == nullptr || store == nullptr || prefs == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "SpecialAvatarCanvas.Show",
                           "the remote configuration, the data store or the preferences are missing");
    return;
  }
  if (!remote->CanShowSpecialAvatar()) return;
  const std::shared_ptr<Classes::LevelData> next = store->NextLevel(::Enums::GameMode::GameMode::Main, "");
  if (next == nullptr) return;
  if (prefs->HasKey(PrefKeys::SpecialAvatarCanvasShowLevel) &&
      prefs->GetInt(PrefKeys::SpecialAvatarCanvasShowLevel) == next->levelIndex) {
    return;
  }
  const std::optional<int> avatar = NextHiddenAvatar();
  if (!avatar) return;
  offeredAvatar_ = avatar;
  prefs->SetInt(PrefKeys::SpecialAvatarCanvasShowLevel, next->levelIndex);
  StartTask(ShowAndListen(element));
}

Engine::Task<void> SpecialAvatarCanvas::ShowAndListen(Engine::WeakRef<UI::UIElement> element) {
  Engine::Task<void> shown = element->Show();
  co_await shown;
  if (!element) co_return;
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Events::BackAction::Of(this, &SpecialAvatarCanvas::Hide));
  }
}

void SpecialAvatarCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Events::BackAction::Of(this, &SpecialAvatarCanvas::Hide));
  }
  UI::UIElement* element = uiElement.Get();
  if (element == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "SpecialAvatarCanvas.Hide", "the popup element is missing");
    return;
  }
  StartTask(element->Hide());
}

}  // namespace Fenra
