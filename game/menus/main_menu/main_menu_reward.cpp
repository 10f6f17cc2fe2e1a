#include "game/menus/main_menu/main_menu_reward.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/game_server_manager.h"
#include "game/data/item_extensions.h"
#include "game/data/race/race_module.h"
#include "game/data/race/score_upload.h"
#include "game/data/wallet.h"
#include "game/menus/main_menu/rank_module.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "platform/device.h"

#include <functional>
#include <memory>
#include <optional>

namespace Fenra {

namespace {

using namespace Extensions::Database::ExtensionMethods;

void SetRaised(const Engine::WeakRef<Engine::UI::Canvas>& canvas, bool raised) {
  if (Engine::UI::Canvas* target = canvas.Get()) target->SetOverrideSorting(raised);
}

// Moves the whole pending amount of the item into the wallet in one write, so a quit at any moment
// keeps it, and sets the counter's number back by it for the icons to bring it up again.
// Gives the amount credited.
int Credit(ItemType type, const Engine::WeakRef<ItemModule>& counter) {
  const int amount = CacheCount(type);
  {
    const Engine::PrefsStore::FlushBatch batch(Engine::PrefsStore::Current());
    Add(type, amount);
    SetCacheCount(type, 0);
  }
  if (ItemModule* module = counter.Get()) module->AddFakeCount(-amount);
  return amount;
}

}  // namespace

bool MainMenuReward::CanShowPerfectParticles() {
  const Platform::Device* device = Platform::Device::Current();
  const Database::GameServerManager* server = Database::GameServerManager::Instance();
  return device != nullptr && device->InternetReachable() && server != nullptr && server->clientActive &&
         CacheCount(ItemType::PerfectAnswer) > 0;
}

Engine::Task<void> MainMenuReward::Show() {
  if (!Database::Wallet::Wallet::HaveCache()) co_return;
  const Engine::WeakRef<MainMenuReward> self(this);
  // The pending perfect answers go to the player's race room first. The upload is saved with its
  // id before it is sent and, once the room has taken it, forgotten together with the perfect
  // answers it carried, so an upload whose answer is lost is sent again, as the same upload, at a
  // later arrival; refused or unsent, the perfect answers stay pending.
  std::optional<UI::Modules::ScoreUpload> upload;
  bool uploaded = false;
  if (CanShowPerfectParticles()) {
    UI::Modules::RaceModule* race = UI::Modules::RaceModule::Current();
    upload = UI::Modules::ScoreUpload::ForPending(CacheCount(ItemType::PerfectAnswer));
    if (race == nullptr) {
      Guard::Warn("MainMenuReward.Show", "there is no race module; the perfect answers stay pending");
    } else if (upload) {
      Engine::Task<bool> sent = race->AddScore(upload->score, upload->uploadId);
      uploaded = co_await sent;
      if (!self) co_return;
    }
  }
  if (uploaded) UI::Modules::ScoreUpload::Confirm(*upload);
  const int pendingCoins = CacheCount(ItemType::Coin);
  const int pendingPopularity = CacheCount(ItemType::PopularityPoint);
  if (pendingCoins == 0 && pendingPopularity == 0 && !uploaded) co_return;

  Engine::WeakRef<UI::UIElement> element = uiElement;
  if (!element) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuReward.Show", "the overlay element is missing");
    co_return;
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Appear_Generic);
  Engine::Task<void> shown = element->Show();
  co_await shown;

  ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  if (flights == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuReward.Show", "there is no icon flight manager");
  }
  if (pendingCoins > 0) {
    SetRaised(coinCanvas, true);
    // The coins are the player's the moment their flight starts; the icons only move the
    // counter's number on, a fifth at each landing and the rest with the last one.
    const int coins = Credit(ItemType::Coin, coinModule);
    const int perIcon = coins / kIconCount;
    const int lastIcon = perIcon + coins % kIconCount;
    auto landed = std::make_shared<int>(0);
    const Engine::WeakRef<ItemModule> counter = coinModule;
    std::function<void()> onLanded = [counter, perIcon, lastIcon, landed] {
      if (ItemModule* module = counter.Get()) module->AddFakeCount(++*landed == kIconCount ? lastIcon : perIcon);
    };
    if (flights != nullptr) {
      StartTask(flights->PlayAnimation(ItemType::Coin, coinStartPosition.Get(), nullptr, kIconCount, {}, {},
                                       std::move(onLanded)));
      co_await Engine::DelayMs(kFlightGapMs);
    } else {
      for (int icon = 0; icon < kIconCount; ++icon) onLanded();
    }
  }
  if (pendingPopularity > 0) {
    SetRaised(popularityCanvas, true);
    const int popularity = Credit(ItemType::PopularityPoint, popularityModule);
    // The whole amount shows at the first landing icon.
    auto landedOnce = std::make_shared<bool>(false);
    const Engine::WeakRef<ItemModule> counter = popularityModule;
    std::function<void()> onLanded = [counter, landedOnce, popularity] {
      if (*landedOnce) return;
      *landedOnce = true;
      if (ItemModule* module = counter.Get()) module->AddFakeCount(popularity);
    };
    if (flights != nullptr) {
      Engine::Task<void> flight =
          flights->PlayAnimation(ItemType::PopularityPoint, popularityStartPosition.Get(),
                                 popularityEndPosition.Get(), kIconCount, {}, {}, std::move(onLanded));
      if (uploaded) {
        StartTask(std::move(flight));
        co_await Engine::DelayMs(kFlightGapMs);
      } else {
        co_await flight;
      }
    } else {
      onLanded();
    }
  }
  if (uploaded && flights != nullptr) {
    SetRaised(perfectCanvas, true);
    // The icons only show what went to the race: the perfect answers left the wallet's pending
    // amount when the room took them.
    Engine::Task<void> flight = flights->PlayAnimation(ItemType::PerfectAnswer, perfectStartPosition.Get(),
                                                       perfectEndPosition.Get(), upload->score, {}, {}, {});
    co_await flight;
  }

  SetRaised(coinCanvas, false);
  SetRaised(popularityCanvas, false);
  SetRaised(perfectCanvas, false);
  if (element) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  const Database::Database* store = Database::Database::Instance();
  if (store != nullptr && store->HaveRankReward()) {
    if (RankModule* ranks = rankModule.Get()) ranks->OnClick();
  }
}

}  // namespace Fenra
