/*
 * Drives a mode's screens as a state machine. Game state changes enter and leave it through
 * ShowGameMode, and SetState then ends the old screens' work, plays the entry animations and runs
 * the operation of the target state. Those operations hide all screens before showing their own.
 * Since hides and shows take time, each SetState takes a new run number, and an older run that
 * finds itself superseded after a wait stops. Screen callbacks hold weak references to the mode
 * and lead back into its handlers.
 */
#include "game/modes/game_mode.h"

#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/data/database.h"
#include "game/modes/fail_canvas.h"
#include "game/modes/initial_canvas.h"
#include "game/modes/play_canvas.h"
#include "game/modes/success_canvas.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/util/guard.h"

#include <utility>

namespace Fenra::GameMode {
namespace {

using AnimationExtensions = Fenra::Extensions::UI::Animation::ExtensionMethods;

// Hides one screen; a missing one is logged and completes at once.
Engine::Task<void> HideCanvas(GameModeCanvas* canvas, std::string_view name) {
  // A missing screen must not stop the sequence, or one unset reference would keep the screens
  // after it from being hidden.
  if (canvas == nullptr) {
    Fenra::Guard::Fail("GameMode.HideCanvases", fmt::format("the {} is missing", name));
    co_return;
  }
  Engine::Task<void> hidden = canvas->Hide();
  co_await hidden;
}

// Shows one screen; a missing one is logged and completes at once.
Engine::Task<void> ShowCanvas(GameModeCanvas* canvas, std::string_view operation, std::string_view name) {
  if (canvas == nullptr) {
    Fenra::Guard::Fail(operation, fmt::format("the {} is missing", name));
    co_return;
  }
  Engine::Task<void> shown = canvas->Show();
  co_await shown;
}

}  // namespace

void GameMode::Start() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Fenra::Guard::Fail("GameMode.Start", "no GameManager exists; the mode cannot be entered");
  } else {
    // The subscription is kept in a member because ShowGameMode must hear of changes for as long
    // as the mode exists, also while it is hidden.
    stateChangeSubscription_ =
        game->onGameStateChange.Subscribe([this](::GameState from, ::GameState to) { ShowGameMode(from, to); });
  }
  OnStart();
}

void GameMode::ShowGameMode(::GameState /*from*/, ::GameState to) {
  GameManager* game = GameManager::Instance();
  if (to == ::GameState::GameMode) {
    // Each mode hears of the change to GameMode; only the one whose id matches the selected mode
    // goes on.
    if (game == nullptr || game->gameMode != gameMode) return;
    // Assigning replaces the previous subscription: one per entry.
    requestSubscription_ =
        game->onGameStateChangeRequest.Subscribe([this](::GameState wanted) { OnGameStateChangeRequest(wanted); });
    StartTask(SetState(::GameModeState::Initial));
    return;
  }
  // A hidden mode must not answer requests. The state test below avoids a second hide when
  // LeaveToMainMenu has already finished one before committing the main menu.
  requestSubscription_.Reset();
  if (state != ::GameModeState::Hidden) StartTask(SetState(::GameModeState::Hidden));
}

void GameMode::OnGameStateChangeRequest(::GameState gameState) {
  // Only a request for the main menu is handled here, and only while the mode is on screen.
  if (gameState != ::GameState::Main || state == ::GameModeState::Hidden) return;
  StartTask(LeaveToMainMenu());
}

Engine::Task<void> GameMode::LeaveToMainMenu() {
  // The screens are hidden first and the game state is committed afterwards, so the main menu does
  // not take over while this mode is still closing. Nothing after the wait touches a member, so no
  // check of the mode's lifetime is needed.
  Engine::Task<void> hidden = SetState(::GameModeState::Hidden);
  co_await hidden;
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Fenra::Guard::Fail("GameMode.OnGameStateChangeRequest", "no GameManager exists to commit the main menu");
    co_return;
  }
  game->SetGameState(::GameState::Main);
}

Engine::Task<void> GameMode::SetState(::GameModeState target) {
  const Engine::WeakRef<GameMode> self(this);
  // Taking a number overtakes the runs still waiting. Say run 5 waits for the entry animations
  // when a hide starts run 6: once run 5 resumes, it is superseded and returns without writing its
  // old target over the newer state.
  const std::uint64_t run = ++run_;
  // Nothing the screens still run for what they showed may reach into the new state.
  EndScreensWork();
  // Entry animations belong to leaving Hidden, so a move such as Initial to Play skips them.
  if (state == ::GameModeState::Hidden && target != ::GameModeState::Hidden) {
    // Set before the animations, so that a leave request arriving while they play finds the mode
    // not hidden and can close it.
    state = target;
    if (!onShowAnimations.empty()) {
      Engine::Task<void> shown = AnimationExtensions::PlayAll(onShowAnimations, false);
      if (waitOnShowAnimations) {
        co_await shown;
        // Hidden or moved on meanwhile, even back to this target: the later run stands.
        if (!self || Superseded(run)) co_return;
      } else {
        // Not waited for: the animations run alongside the state operation below.
        StartTask(std::move(shown));
      }
    }
  }
  state = target;
  Engine::Task<void> operation = RunStateOperation(target);
  co_await operation;
  // The mode may have been destroyed during the operation, and raising the event would then touch
  // a dead member.
  if (!self) co_return;
  onStateChanged.Raise(target);
}

void GameMode::EndScreensWork() {
  // The casts give the four screen types one pointer type, which the braced list needs.
  for (GameModeCanvas* canvas : {static_cast<GameModeCanvas*>(initialCanvas.Get()),
                                 static_cast<GameModeCanvas*>(playCanvas.Get()),
                                 static_cast<GameModeCanvas*>(successCanvas.Get()),
                                 static_cast<GameModeCanvas*>(failCanvas.Get())}) {
    if (canvas != nullptr) canvas->EndWork();
  }
}

bool GameMode::PlayingLevel(std::string_view operation) const {
  // The play screen keeps its callbacks after the mode has left Play. If the player goes back and
  // a result still arrives, state is Initial by then, and this test keeps the result from being
  // recorded.
  if (state == ::GameModeState::Play) return true;
  Engine::Log::Operation(Engine::LogLevel::Warning, operation,
                         "the level is no longer being played; its result is ignored");
  return false;
}

// Waits for the handler of the target state, so SetState raises onStateChanged only after that
// handler has ended.
Engine::Task<void> GameMode::RunStateOperation(::GameModeState target) {
  switch (target) {
    case ::GameModeState::Hidden: {
      Engine::Task<void> run = HiddenState();
      co_await run;
      break;
    }
    case ::GameModeState::Initial: {
      Engine::Task<void> run = InitialState();
      co_await run;
      break;
    }
    case ::GameModeState::Play: {
      Engine::Task<void> run = PlayState();
      co_await run;
      break;
    }
    case ::GameModeState::Success: {
      Engine::Task<void> run = SuccessState();
      co_await run;
      break;
    }
    case ::GameModeState::Failed: {
      Engine::Task<void> run = FailedState();
      co_await run;
      break;
    }
  }
}

Engine::Task<void> GameMode::HideCanvases() {
  const Engine::WeakRef<GameMode> self(this);
  // An overtaken run stops here too: the screen the later run shows meanwhile is not hidden.
  const std::uint64_t run = CurrentRun();
  // The screens are hidden one after another, and both the mode and the run are checked between
  // them, since each wait gives a newer run the chance to start.
  Engine::Task<void> initial = HideCanvas(initialCanvas.Get(), "initial canvas");
  co_await initial;
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> play = HideCanvas(playCanvas.Get(), "play canvas");
  co_await play;
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> success = HideCanvas(successCanvas.Get(), "success canvas");
  co_await success;
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> fail = HideCanvas(failCanvas.Get(), "fail canvas");
  co_await fail;
}

Engine::Task<void> GameMode::HiddenState() {
  const Engine::WeakRef<GameMode> self(this);
  // Read before the first wait, while it is still the number of the SetState that called; read
  // later, it could be a newer run's number and the check would pass wrongly.
  const std::uint64_t run = CurrentRun();
  Engine::Task<void> hidden = HideCanvases();
  co_await hidden;
  // Shown again meanwhile: the hide animations would play over the entry.
  if (!self || Superseded(run) || onHideAnimations.empty()) co_return;
  Engine::Task<void> played = AnimationExtensions::PlayAll(onHideAnimations, false);
  // Waiting delays the end of SetState(Hidden), and with it the commit in LeaveToMainMenu, until
  // the hide animations are over.
  if (waintOnHideAnimations) {
    co_await played;
  } else {
    StartTask(std::move(played));
  }
}

Engine::Task<void> GameMode::InitialState() {
  const Engine::WeakRef<GameMode> self(this);
  const std::uint64_t run = CurrentRun();
  Engine::Task<void> hidden = HideCanvases();
  co_await hidden;
  if (!self || Superseded(run)) co_return;
  // Looked up after the wait, so a screen destroyed during the hides reads as null here.
  InitialCanvas* canvas = initialCanvas.Get();
  if (canvas != nullptr) {
    // Assigning replaces the handler of an earlier entry, so one selection is handled once. The
    // weak reference makes a call that comes after the mode is gone do nothing.
    canvas->onSelectLevel = [self](const std::string& groupID, std::shared_ptr<LevelData> levelData) {
      if (GameMode* mode = self.Get()) mode->OnSelectLevel(groupID, std::move(levelData));
    };
    canvas->onClickBack = [self] {
      if (GameMode* mode = self.Get()) mode->MainMenu();
    };
  }
  Engine::Task<void> shown = ShowCanvas(canvas, "GameMode.InitialState", "initial canvas");
  co_await shown;
}

Engine::Task<void> GameMode::PlayState() {
  const Engine::WeakRef<GameMode> self(this);
  const std::uint64_t run = CurrentRun();
  if (PlayCanvas* canvas = playCanvas.Get()) {
    // Both result handlers pass through PlayingLevel first, while the back handler does not, as
    // going back is not tied to a result.
    canvas->onSuccess = [self](const LevelData& levelData) {
      GameMode* mode = self.Get();
      if (mode != nullptr && mode->PlayingLevel("GameMode.OnLevelSuccess")) mode->OnLevelSuccess(levelData);
    };
    canvas->onFailed = [self](const LevelData& levelData) {
      GameMode* mode = self.Get();
      if (mode != nullptr && mode->PlayingLevel("GameMode.OnLevelFailed")) mode->OnLevelFailed(levelData);
    };
    canvas->onClickBack = [self] {
      if (GameMode* mode = self.Get()) mode->Back();
    };
  }
  // The play screen is itself among those hidden, so it goes through a full hide and show on every
  // entry to Play.
  Engine::Task<void> hidden = HideCanvases();
  co_await hidden;
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> shown = ShowCanvas(playCanvas.Get(), "GameMode.PlayState", "play canvas");
  co_await shown;
}

Engine::Task<void> GameMode::SuccessState() {
  const Engine::WeakRef<GameMode> self(this);
  const std::uint64_t run = CurrentRun();
  if (SuccessCanvas* canvas = successCanvas.Get()) {
    // The three exits go to NextLevel, Submit and MainMenu separately, so a mode can treat
    // finishing a result differently from leaving it.
    canvas->onClickNext = [self] {
      if (GameMode* mode = self.Get()) mode->NextLevel();
    };
    canvas->onClickSubmit = [self] {
      if (GameMode* mode = self.Get()) mode->Submit();
    };
    canvas->onClickMainMenu = [self] {
      if (GameMode* mode = self.Get()) mode->MainMenu();
    };
  }
  Engine::Task<void> hidden = HideCanvases();
  co_await hidden;
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> shown = ShowCanvas(successCanvas.Get(), "GameMode.SuccessState", "success canvas");
  co_await shown;
}

Engine::Task<void> GameMode::FailedState() {
  const Engine::WeakRef<GameMode> self(this);
  const std::uint64_t run = CurrentRun();
  Engine::Task<void> hidden = HideCanvases();
  co_await hidden;
  // Without this check an overtaken run would show the fail screen on top of what the newer run
  // displays.
  if (!self || Superseded(run)) co_return;
  Engine::Task<void> shown = ShowCanvas(failCanvas.Get(), "GameMode.FailedState", "fail canvas");
  co_await shown;
}

void GameMode::OnSelectLevel(const std::string& groupID, std::shared_ptr<LevelData> levelData) {
  // Kept because the result callbacks carry only the level data; OnLevelSuccess and OnLevelFailed
  // need the group to record the level under.
  playingGroup = groupID;
  PlayCanvas* canvas = playCanvas.Get();
  if (canvas == nullptr) {
    Fenra::Guard::Fail("GameMode.OnSelectLevel", "the play canvas is missing");
    return;
  }
  if (levelData == nullptr) {
    Fenra::Guard::Fail("GameMode.OnSelectLevel", "no level data was selected");
    return;
  }
  // Only hands the level over; the state is not changed here, and the pointer must be non-null
  // because it is dereferenced.
  canvas->SetLevelData(gameMode, groupID, *levelData);
}

void GameMode::OnLevelSuccess(const LevelData& levelData) {
  if (SuccessCanvas* canvas = successCanvas.Get()) {
    canvas->SetLevelData(levelData);
  } else {
    // Logged without returning: a missing result screen must not cost the player the record
    // written below.
    Fenra::Guard::Fail("GameMode.OnLevelSuccess", "the success canvas is missing");
  }
  Database::Database* database = Database::Database::Instance();
  if (database == nullptr) {
    Fenra::Guard::Fail("GameMode.OnLevelSuccess", "no Database exists; the level is not recorded");
    return;
  }
  // Uses the group stored by OnSelectLevel, so a level has to be selected through it before its
  // result arrives.
  database->UpdateLevelStatus(gameMode, playingGroup, levelData, false);
}

void GameMode::OnLevelFailed(const LevelData& levelData) {
  Database::Database* database = Database::Database::Instance();
  if (database == nullptr) {
    Fenra::Guard::Fail("GameMode.OnLevelFailed", "no Database exists; the level is not recorded");
    return;
  }
  database->UpdateLevelStatus(gameMode, playingGroup, levelData, false);
}

void GameMode::MainMenu() {
  GameManager* game = GameManager::Instance();
  if (game == nullptr) {
    Fenra::Guard::Fail("GameMode.MainMenu", "no GameManager exists");
    return;
  }
  // A request, not a change: for a mode on screen, LeaveToMainMenu commits the new state once the
  // hide is done.
  game->GameStateRequest(::GameState::Main);
}

// Returns to the entry screen within the mode; the game state stays as it is and the entry
// animations do not replay.
void GameMode::Back() { StartTask(SetState(::GameModeState::Initial)); }

void GameMode::Submit() { MainMenu(); }

}  // namespace Fenra::GameMode
