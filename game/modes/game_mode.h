#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/ui/animation/ui_animation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Fenra::GameMode {

class InitialCanvas;
class PlayCanvas;
class SuccessCanvas;
class FailCanvas;

// The controller of one game mode: how the mode is entered and left through the game-state
// protocol of GameManager, and how it walks its screen states, each showing exactly one of its
// four screens after hiding the others.
//
// Entering: on a commit of GameState::GameMode with this mode chosen, the controller starts
// listening to state requests and goes to Initial (show animations, then the entry screen).
// Leaving: a request for GameState::Main while shown goes to Hidden (every screen hidden, hide
// animations) and then commits Main; the commit of any state other than GameMode stops the
// listening (and hides the mode if it is still shown). So the controller listens to requests
// exactly from its entry to the next commit, with one subscription per entry.
//
// The screens report back through callbacks the state operations assign, each bound to the
// controller's virtual operation, so a mode's override is what a screen reaches. State changes
// are not serialised: `state` always holds the target of the latest SetState.
//
// Every SetState starts a new run: it raises the run counter and ends the work of the four
// screens (GameModeCanvas::EndWork) before anything else. An entry or a state operation takes the
// run when it starts and, after each of its waits, stops once the counter has moved on
// (Superseded), whatever the state is by then: a Play overtaken by Initial and then by another
// Play stops, and only the latest Play shows its screen. A screen's sequences stop likewise, at
// their next step, once the state change has ended their work.
//
// The controller refers to its screens and animations (scene objects) and owns none of them; all
// four screens must be set. It must sit on the screens' node or above it (GameModeManager).
class GameMode : public Engine::Component {
 public:
  using LevelData = Fenra::Classes::LevelData;

  // Raised with the target after each SetState has completed.
  Engine::Event<::GameModeState> onStateChanged;

  // Scene data.
  Engine::WeakRef<InitialCanvas> initialCanvas;
  Engine::WeakRef<PlayCanvas> playCanvas;
  Engine::WeakRef<SuccessCanvas> successCanvas;
  Engine::WeakRef<FailCanvas> failCanvas;
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;

  // The group of the level being played (set on selection).
  std::string playingGroup;
  ::GameModeState state = ::GameModeState::Hidden;
  // Entering waits for the show animations; hiding waits for the hide animations.
  bool waitOnShowAnimations = true;
  bool waintOnHideAnimations = true;
  // Played together when the mode leaves Hidden, resp. enters it.
  Fenra::UI::Animation::UIAnimationList onShowAnimations;
  Fenra::UI::Animation::UIAnimationList onHideAnimations;

  // A new run (see the class comment): the run counter moves on and the work of the four screens
  // ends. Entering (from Hidden): state = target, then the show animations. Then state = target,
  // the target's state operation (waited for), and onStateChanged(target). Setting the current
  // state again runs its operation again. A later SetState supersedes a running one: an entry or a
  // state operation still waiting stops at its next step instead of showing its screen.
  virtual Engine::Task<void> SetState(::GameModeState target);

  // Called on every game-state commit (see the class comment).
  virtual void ShowGameMode(::GameState from, ::GameState to);

  // playingGroup = groupID and the play screen takes the record (SetLevelData); no state change.
  virtual void OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData);
  // The result screen takes the record, then the data store records it (UpdateLevelStatus).
  virtual void OnLevelSuccess(const LevelData& levelData);
  // The data store records the level (UpdateLevelStatus).
  virtual void OnLevelFailed(const LevelData& levelData);
  // Nothing in the base.
  virtual void NextLevel() {}
  // Requests the main menu (GameManager::GameStateRequest(Main)).
  virtual void MainMenu();
  // SetState(Initial), not waited for.
  virtual void Back();
  // Nothing in the base.
  virtual void Restart() {}
  // MainMenu().
  virtual void Submit();

  // The state operations SetState runs.
  // Hides the screens, then plays the hide animations (waited for with waintOnHideAnimations)
  // unless a later SetState has started meanwhile.
  virtual Engine::Task<void> HiddenState();
  // Hides the screens, binds the entry screen (select level, back -> MainMenu) and shows it.
  virtual Engine::Task<void> InitialState();
  // Binds the play screen (success, failed, back -> Back), hides the screens and shows it. A result
  // the screen reports once the mode has left Play (a late success or failure) is logged and
  // changes nothing.
  virtual Engine::Task<void> PlayState();
  // Binds the result screen (next, submit, main menu), hides the screens and shows it.
  virtual Engine::Task<void> SuccessState();
  // Hides the screens and shows the fail screen; binds nothing.
  virtual Engine::Task<void> FailedState();
  // Hides the entry, play, result and fail screen in this order, each waited for; stops once a
  // later SetState has started (that run hides the screens itself). A missing screen is logged and
  // skipped.
  virtual Engine::Task<void> HideCanvases();

  // The request handler: only a request for Main while the mode is shown is handled; it starts
  // the leave (SetState(Hidden), then the commit of Main) and returns at once.
  void OnGameStateChangeRequest(::GameState gameState);

  // Whether the controller listens to state requests now.
  bool ListensToRequests() const { return requestSubscription_.Connected(); }

 protected:
  // Subscribes ShowGameMode to the game-state commits for the controller's life, then OnStart.
  void Start() final;
  // The mode's own start-up; nothing in the base.
  virtual void OnStart() {}

  // The run of the latest SetState; a state operation takes it when it starts.
  std::uint64_t CurrentRun() const { return run_; }
  // A later SetState has started since the run was taken.
  bool Superseded(std::uint64_t run) const { return run_ != run; }

 private:
  Engine::Task<void> LeaveToMainMenu();
  // Ends the work of the four screens (GameModeCanvas::EndWork).
  void EndScreensWork();
  // The mode is in Play, so a level's result counts; otherwise logged under operation.
  bool PlayingLevel(std::string_view operation) const;
  // The state operation of a state.
  Engine::Task<void> RunStateOperation(::GameModeState target);

  Engine::Subscription stateChangeSubscription_;
  Engine::Subscription requestSubscription_;
  // Raised by every SetState as it starts.
  std::uint64_t run_ = 0;
};

}  // namespace Fenra::GameMode
