#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

namespace Engine {
class Node;
}

namespace Fenra::GameMode::FastFame {

class LevelBarContinueModule;

// The continue offer after a wrong pick while a streak is at stake: a rewarded ad watched to the
// end lets the player pick again in the same step; declining (or the back key) loses the run. One
// choice per show; an ad that does not pay out gives the choice back.
class ContinueModule : public Engine::Component {
 public:
  // Scene references (prefab set-up). The parent is active exactly while the panel shows.
  Engine::WeakRef<Engine::Node> parent;
  Engine::WeakRef<LevelBarContinueModule> levelBarContinueModule;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> continueButtonAnimation;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> rewardedIconAnimation;

  bool hasSelect = false;
  bool hasRewarded = false;
  bool hasClickButton = false;

  // Shows the panel and finishes with the choice (checked every 100 ms): true when a rewarded ad
  // paid out. False, too, when the panel was closed from outside (Close) or is gone; without a
  // panel object it counts as declined at once (logged).
  Engine::Task<bool> Show();
  // Watch the ad.
  void OnClickContinue();
  // Decline; also the back-key action while the panel shows.
  void OnClickOk();
  // Closes the panel without a choice being made by the player (the run screen went away).
  void Close();
  bool Showing() const;

 private:
  void Hide();
  Engine::Task<void> PlayAnimation();
  Engine::Task<void> WatchAd();
};

}  // namespace Fenra::GameMode::FastFame
