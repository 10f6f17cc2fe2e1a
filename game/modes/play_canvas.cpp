/*
 * Holds the level that a play screen is running and turns its outcome and its button presses into
 * callbacks. SetLevelData comes first: it ends the earlier work, then stores a private copy of the
 * record and the matching content. Success and Fail report that same copy, and without one they
 * log an error and raise nothing.
 */
#include "game/modes/play_canvas.h"

#include "engine/log.h"
#include "game/core/resource_manager.h"
#include "game/data/level_list_extensions.h"
#include "game/modes/game_mode_callback.h"

namespace Fenra::GameMode {

void PlayCanvas::SetLevelData(::Enums::GameMode::GameMode gameMode, const std::string& groupID,
                              const LevelData& record) {
  // A new level: whatever still runs for the one before must not reach this one.
  EndWork();
  // The caller's record is only read, so the status that Success later writes lands on this copy
  // alone. A reference still held to the previous record stays valid after the swap.
  auto copy = std::make_shared<LevelData>();
  Fenra::Extensions::Database::ExtensionMethods::Clone(*copy, &record);
  levelData = std::move(copy);
  levelResource = LoadLevelResource(gameMode, groupID, levelData->levelIndex);
}

std::shared_ptr<LevelResource> PlayCanvas::LoadLevelResource(::Enums::GameMode::GameMode gameMode,
                                                             const std::string& groupID, int levelIndex) const {
  const ResourceManager* resources = ResourceManager::Instance();
  if (resources == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PlayCanvas.SetLevelData", "no resource manager exists");
    return nullptr;
  }
  return resources->GetLevelResource(gameMode, groupID, levelIndex);
}

void PlayCanvas::OnClickBack() { RaiseCallback(onClickBack); }

void PlayCanvas::OnClickRestart() { RaiseCallback(onClickRestart); }

void PlayCanvas::Success() {
  // Held here, so a handler that hands the screen a new record cannot free the one being reported.
  const std::shared_ptr<LevelData> record = levelData;
  if (record == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PlayCanvas.Success", "the screen has no level data");
    return;
  }
  // The status is set before the callback, so the handler already receives a Completed record.
  record->status = ::Status::Completed;
  RaiseCallback(onSuccess, *record);
}

void PlayCanvas::Fail() {
  const std::shared_ptr<LevelData> record = levelData;
  if (record == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "PlayCanvas.Fail", "the screen has no level data");
    return;
  }
  RaiseCallback(onFailed, *record);
}

}  // namespace Fenra::GameMode
