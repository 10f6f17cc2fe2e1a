#include "game/core/game_manager.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/game_server_manager.h"
#include "game/data/race/race_module.h"
#include "game/util/guard.h"
#include "platform/device.h"

namespace Fenra {
namespace {
bool InternetReachable() {
  const Platform::Device* device = Platform::Device::Current();
  return device != nullptr && device->InternetReachable();
}
}  // namespace

void GameManager::OnSingletonAwake() {
  GetNode()->SetDontDestroyOnLoad(true);
  if (Engine::Host* host = Engine::Host::Current()) host->SetTargetFrameRate(60);
}

void GameManager::Start() {
  if (instance != this) return;
  StartTask(StartUp());
}

void GameManager::SetGameState(::GameState state) {
  if (committing_) {
    pendingCommits_.push_back(state);
    return;
  }
  committing_ = true;
  pendingCommits_.push_back(state);
  for (std::size_t i = 0; i < pendingCommits_.size(); ++i) {
    const ::GameState next = pendingCommits_[i];
    if (services.clearBackActions) services.clearBackActions();
    stateChangeRequest = false;
    Engine::Log::Info("GameManager() --> game state {} -> {}", ToString(gameState), ToString(next));
    onGameStateChange.Raise(gameState, next);
    gameState = next;
  }
  pendingCommits_.clear();
  committing_ = false;
}

void GameManager::GameStateRequest(::GameState state) { onGameStateChangeRequest.Raise(state); }

void GameManager::GameModeRequest(::Enums::GameMode::GameMode mode) {
  stateChangeRequest = true;
  gameMode = mode;
  onGameStateChangeRequest.Raise(::GameState::GameMode);
}

void GameManager::QuitGame() {
  if (Engine::Host* host = Engine::Host::Current()) host->RequestQuit();
}

namespace {
// Writes the saved preferences now; the moment is named in the log when they cannot be written.
void FlushPrefs(std::string_view moment) {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return Guard::Warn("GameManager.FlushPrefs", "no saved-preferences store is installed");
  if (!prefs->Flush()) {
    Guard::Fail("GameManager.FlushPrefs", "the saved preferences could not be written at " + std::string(moment));
  }
}
}  // namespace

void GameManager::OnApplicationFocus(bool hasFocus) {
  if (Engine::Host* host = Engine::Host::Current()) host->SetTimeScale(hasFocus ? 1.0 : 0.0);
  // A player who leaves the window may never come back to quit: what changed is written now.
  if (!hasFocus) FlushPrefs("focus loss");
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) FlushPrefs("pause");
}

Engine::Task<void> GameManager::StartUp() {
  SetGameState(::GameState::Initial);
  if (services.showSplash) {
    Engine::Task<void> shown = services.showSplash();
    co_await shown;
  }
  co_await Engine::DelayMs(400);

  // The counter counts polls, not time: about 300 polls at most, each at least 10 ms.
  float counter = 0.0f;
  if (services.startConsent) services.startConsent();
  while (services.adStartReleased && !services.adStartReleased() && counter < 3.0f) {
    co_await Engine::DelayMs(10);
    counter += 0.01f;
  }

  if (InternetReachable()) {
    if (auto* remote = RemoteConfigManager::Instance()) {
      Engine::Task<void> ready = remote->InitializeService();
      co_await ready;
    }
    if (services.initializeAds) services.initializeAds();
    StartTask(InitializeGameServer());
  }

  co_await Engine::DelayMs(1500);
  if (auto* sound = SoundManager::Instance()) {
    sound->UpdateMusic();
    sound->PlayMusic();
  }
  SetGameState(::GameState::Main);
  if (services.hideSplash) {
    Engine::Task<void> hidden = services.hideSplash();
    co_await hidden;
  }
}

}  // namespace Fenra

namespace Fenra {

Engine::Task<void> GameManager::InitializeGameServer() {
  auto* server = Database::GameServerManager::Instance();
  if (server == nullptr) co_return;
  auto login = co_await server->Initialize();
  if (!login.Ok()) {
    // An unreachable server was reported by the login itself, as the game playing offline.
    if (!login.Error().unreachable) {
      Engine::Log::Error("GameManager.InitializeGameServer() --> the game-server login failed: {}", login.Error().message);
    }
    co_return;
  }
  // The race module reads the player's room and starts its timer once the player is logged in.
  UI::Modules::RaceModule* race = UI::Modules::RaceModule::Current();
  if (race == nullptr) co_return Guard::Warn("GameManager.InitializeGameServer", "there is no race module");
  Engine::Task<void> initialized = race->Initialize();
  co_await initialized;
}

}  // namespace Fenra
