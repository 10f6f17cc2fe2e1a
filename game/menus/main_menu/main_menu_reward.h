#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "engine/singleton_behaviour.h"


namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

class ItemModule;
class RankModule;

// The main-menu overlay on which what the player earned away from the menu (the wallet's pending
// coins and popularity points) flies into the counters and is credited as it lands, and the
// pending perfect answers, once uploaded to the player's race room, fly to the race. One instance.
class MainMenuReward final : public SingletonBehaviour<MainMenuReward, SingleInstanceRule::FirstWins> {
 public:
  static MainMenuReward* Instance() { return instance; }

  // Icons per flight; each coin icon shows a fifth of the coins landing, the last one also the rest.
  static constexpr int kIconCount = 5;
  // The pause after a flight has started, when it is not waited for, in real milliseconds.
  static constexpr double kFlightGapMs = 300;

  // Prefab set-up. While its flight runs, a canvas draws with its own sorting order, above the
  // overlay.
  Engine::WeakRef<UI::UIElement> uiElement;
  Engine::WeakRef<Engine::UI::Canvas> popularityCanvas;
  Engine::WeakRef<Engine::UI::Canvas> coinCanvas;
  Engine::WeakRef<Engine::UI::Canvas> perfectCanvas;
  Engine::WeakRef<Engine::UI::RectTransform> coinStartPosition;
  Engine::WeakRef<Engine::UI::RectTransform> popularityStartPosition;
  Engine::WeakRef<Engine::UI::RectTransform> popularityEndPosition;
  Engine::WeakRef<Engine::UI::RectTransform> perfectStartPosition;
  Engine::WeakRef<Engine::UI::RectTransform> perfectEndPosition;
  // The counters the coin and popularity icons land on: their numbers climb as the icons land.
  Engine::WeakRef<ItemModule> coinModule;
  Engine::WeakRef<ItemModule> popularityModule;
  // The header's rank bar: pressed for the player once the overlay has closed and a rank reward
  // waits, which opens the ranks popup.
  Engine::WeakRef<RankModule> rankModule;

  // Nothing unless the wallet holds a pending amount. Otherwise, when CanShowPerfectParticles,
  // first offers the pending perfect answers to the race room (RaceModule::AddScore, with the
  // saved upload's id: ScoreUpload); taken, they leave the pending amount at once. Then, unless only
  // perfect answers are pending and the room did not take them, shows the overlay and flies the
  // pending coins (five icons) and the pending popularity to their counters. Each amount moves
  // into the wallet whole, in one write with the clearing of its pending amount, as its flight
  // starts; the counters' numbers follow the icons (a fifth of the coins per icon, the last also
  // the rest; the popularity whole at the first icon). After them flies one perfect-answer icon
  // for each perfect answer taken; then the overlay hides and,
  // when a rank reward waits, opens the ranks popup (RankModule::OnClick). Perfect answers not
  // taken stay pending.
  Engine::Task<void> Show();

  // The device is reachable, the game-server client is active and perfect answers are pending.
  static bool CanShowPerfectParticles();
};

}  // namespace Fenra
