#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/task.h"
#include "game/data/enums.h"
#include "engine/singleton_behaviour.h"

namespace Fenra {

// The game's top level: drives start-up (splash, consent, remote configuration, ads, game-server
// login, music), holds the committed game state and the mode chosen last, and offers the
// request/commit protocol by which screens hand the game over to each other: a part that wants
// another state only requests it; the part that owns the screen hides and then commits.
// Pauses scaled time while the app has no focus, and writes the saved preferences to disk when the
// app loses focus or pauses. One instance, kept across scene loads: a second manager destroys its
// own node.
class GameManager : public SingletonBehaviour<GameManager, SingleInstanceRule::FirstWins> {
 public:
  static GameManager* Instance() { return instance; }

  // (old state, new state), raised on every commit before the new state is stored.
  Engine::Event<::GameState, ::GameState> onGameStateChange;
  // The wanted state, raised on every request.
  Engine::Event<::GameState> onGameStateChangeRequest;

  // What the commit and the start-up reach above the game core: the back-key stack, the splash
  // screen, the consent manager and the ad policy. The scene that builds the game sets them; an
  // empty one is skipped (no consent hook: ad start-up counts as released at once).
  struct Services {
    std::function<void()> clearBackActions;
    std::function<Engine::Task<void>()> showSplash;
    std::function<Engine::Task<void>()> hideSplash;
    std::function<void()> startConsent;
    std::function<bool()> adStartReleased;
    std::function<void()> initializeAds;
  };
  Services services;

  ::GameState gameState = ::GameState::Initial;
  ::Enums::GameMode::GameMode gameMode = ::Enums::GameMode::GameMode::Main;
  // True from a GameModeRequest until the next commit.
  bool stateChangeRequest = false;

  ::GameState GameState() const { return gameState; }
  // The commit: clears the back-key actions and the pending request, raises onGameStateChange
  // (handlers still read the old state), then stores the new state. No comparison is made. A
  // commit made by a handler while the event is raised follows once the running one has stored
  // its state, so it is never overwritten by it.
  void SetGameState(::GameState state);
  // Raises onGameStateChangeRequest and nothing else.
  void GameStateRequest(::GameState state);
  void GameModeRequest(::Enums::GameMode::GameMode mode);
  void QuitGame();

  // The start-up sequence (started when the component starts); exposed for tests.
  Engine::Task<void> StartUp();
  // Logs in to the game server; started by the start-up without waiting. A failed login is
  // logged and leaves the game offline for the run.
  Engine::Task<void> InitializeGameServer();

 protected:
  void OnSingletonAwake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  bool committing_ = false;
  std::vector<::GameState> pendingCommits_;
};

}  // namespace Fenra
