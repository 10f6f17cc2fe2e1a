#pragma once

#include "engine/object.h"
#include "engine/task.h"
#include "game/util/singleton_behaviour.h"

#include <functional>

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

class RankModule;

// The main-menu overlay on which what the player earned away from the menu (the wallet's pending
// coins and popularity points) flies into the counters and is credited as it lands, and the
// pending perfect answers, once uploaded to the player's race room, fly to the race. One instance.
class MainMenuReward final : public SingletonBehaviour<MainMenuReward, SingleInstanceRule::FirstWins> {
 public:
  static MainMenuReward* Instance() { return instance; }

  // Icons per flight; each coin icon credits a fifth of the pending coins, the last one also the rest.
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
  // The header's rank bar, whose tap opens the ranks popup.
  Engine::WeakRef<RankModule> rankModule;
  // Opens the rank rewards once the overlay has closed and a rank reward waits (set by the screen
  // that offers them).
  std::function<void()> openRankRewards;

  // Nothing unless the wallet holds a pending amount. Otherwise, when CanShowPerfectParticles,
  // first offers the pending perfect answers to the race room (RaceModule::AddScore, with the
  // saved upload's id: ScoreUpload); taken, they leave the pending amount at once. Then, unless only
  // perfect answers are pending and the room did not take them, shows the overlay and flies the
  // pending coins (five icons, each crediting pending / 5, the last also the rest) and the pending
  // popularity (credited whole at the first landing icon) to their counters, clearing both pending
  // amounts, and after them one perfect-answer icon for each perfect answer taken; then hides and,
  // when a rank reward waits, opens the rank rewards. Perfect answers not taken stay pending.
  Engine::Task<void> Show();

  // The device is reachable, the game-server client is active and perfect answers are pending.
  static bool CanShowPerfectParticles();
};

}  // namespace Fenra
