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

// The quit confirmation of a FastFame run: it tells what quitting loses (the streak, or with no
// streak the spent ticket) and finishes with the choice. Staying is the back-key action.
class QuitModule : public Engine::Component {
 public:
  // Scene references (prefab set-up). The parent is active exactly while the panel shows.
  Engine::WeakRef<Engine::Node> parent;
  Engine::WeakRef<LevelBarContinueModule> levelBarContinueModule;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> continueButtonAnimation;
  Engine::WeakRef<Engine::Node> loseLevelObjects;
  Engine::WeakRef<Engine::Node> loseTicketObjects;

  bool hasSelect = false;
  bool hasClickButton = false;
  bool quit = false;

  // Shows the panel and finishes with the choice (checked every 100 ms): true to quit. False, too,
  // when the panel was closed from outside (Close) or is gone, and at once (logged, no choice
  // made) without a panel object.
  Engine::Task<bool> Show();
  // Quit.
  void OnClickOk();
  // Stay; also the back-key action while the panel shows.
  void OnClickCancel();
  // Closes the panel without a choice being made by the player (the run screen went away).
  void Close();
  bool Showing() const;

 private:
  void Choose(bool quitRun);
  void Hide();
  Engine::Task<void> PlayAnimation();
};

}  // namespace Fenra::GameMode::FastFame
