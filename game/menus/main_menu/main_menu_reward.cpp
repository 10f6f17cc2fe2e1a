#include "game/menus/main_menu/main_menu_reward.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"

#include <functional>
#include <memory>

namespace Fenra {

namespace {

using namespace Extensions::Database::ExtensionMethods;

void SetRaised(const Engine::WeakRef<Engine::UI::Canvas>& canvas, bool raised) {
  if (Engine::UI::Canvas* target = canvas.Get()) target->SetOverrideSorting(raised);
}

void CreditCoins(int amount) { Add(ItemType::Coin, amount); }

void CreditPopularity() {
  const int pending = CacheCount(ItemType::PopularityPoint);
  if (pending == 0) return;
  Add(ItemType::PopularityPoint, pending);
  SetCacheCount(ItemType::PopularityPoint, 0);
}

}  // namespace

Engine::Task<void> MainMenuReward::Show() {
  if (!Database::Wallet::Wallet::HaveCache()) co_return;
  // The race module offers the pending perfect answers to the player's race room here and flies
  // them when the room accepts them. Until then nothing is uploaded and they stay pending.
  const bool uploaded = false;
  const int pendingCoins = CacheCount(ItemType::Coin);
  const int pendingPopularity = CacheCount(ItemType::PopularityPoint);
  if (pendingCoins == 0 && pendingPopularity == 0) co_return;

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
    // Nothing can fly: the amounts are credited at once so none is lost.
    Engine::Log::Operation(Engine::LogLevel::Error, "MainMenuReward.Show", "there is no icon flight manager");
    if (pendingCoins > 0) {
      CreditCoins(pendingCoins);
      SetCacheCount(ItemType::Coin, 0);
    }
    if (pendingPopularity > 0) CreditPopularity();
  } else {
    if (pendingCoins > 0) {
      SetRaised(coinCanvas, true);
      // Each icon credits a fifth; the last one also what the division left, so no coin is lost.
      const int perIcon = pendingCoins / kIconCount;
      const int lastIcon = perIcon + pendingCoins % kIconCount;
      auto landed = std::make_shared<int>(0);
      std::function<void()> onLanded = [perIcon, lastIcon, landed] {
        CreditCoins(++*landed == kIconCount ? lastIcon : perIcon);
      };
      StartTask(flights->PlayAnimation(ItemType::Coin, coinStartPosition.Get(), nullptr, kIconCount, {}, {},
                                   std::move(onLanded)));
      SetCacheCount(ItemType::Coin, 0);
      co_await Engine::DelayMs(kFlightGapMs);
    }
    if (pendingPopularity > 0) {
      SetRaised(popularityCanvas, true);
      std::function<void()> onLanded = [] { CreditPopularity(); };
      Engine::Task<void> flight =
          flights->PlayAnimation(ItemType::PopularityPoint, popularityStartPosition.Get(),
                                 popularityEndPosition.Get(), kIconCount, {}, {}, std::move(onLanded));
      if (uploaded) {
        StartTask(std::move(flight));
        co_await Engine::DelayMs(kFlightGapMs);
      } else {
        co_await flight;
      }
    }
  }

  SetRaised(coinCanvas, false);
  SetRaised(popularityCanvas, false);
  SetRaised(perfectCanvas, false);
  if (element) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  const Database::Database* store = Database::Database::Instance();
  if (store != nullptr && store->HaveRankReward() && openRankRewards) openRankRewards();
}

}  // namespace Fenra
