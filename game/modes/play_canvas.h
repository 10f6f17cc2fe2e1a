#pragma once

#include "game/data/classes.h"
#include "game/data/enums.h"
#include "game/modes/game_mode_canvas.h"
#include "game/data/level_resource.h"

#include <functional>
#include <memory>
#include <string>

namespace Fenra::GameMode {

// A mode's play screen. It plays the level whose record and content SetLevelData gave it and
// reports the outcome: Success marks its own copy of the record Completed and raises onSuccess,
// Fail raises onFailed with the status unchanged. The controller assigns onSuccess, onFailed and
// onClickBack when it enters its Play state; onClickRestart is left to the mode.
class PlayCanvas : public GameModeCanvas {
 public:
  using LevelData = Fenra::Classes::LevelData;

  std::function<void(const LevelData&)> onSuccess;
  std::function<void(const LevelData&)> onFailed;
  std::function<void()> onClickBack;
  std::function<void()> onClickRestart;
  // The screen's own copy of the record being played (null before the first SetLevelData).
  std::shared_ptr<LevelData> levelData;
  // The level's content; null when the level has none (the mode's screen must cope).
  std::shared_ptr<LevelResource> levelResource;

  // A fresh copy of the record (identifier, index, mode text, status, new lists holding the same
  // stats and rewards) becomes levelData, and levelResource is loaded for the mode, the group and
  // the record's levelIndex (LoadLevelResource). The work of the previous level ends.
  void SetLevelData(::Enums::GameMode::GameMode gameMode, const std::string& groupID, const LevelData& record);

  // Raise the event of the same name (nothing when it is empty).
  virtual void OnClickBack();
  virtual void OnClickRestart();
  // Marks the own record Completed, then raises onSuccess with it. Logged and skipped without one.
  virtual void Success();
  // Raises onFailed with the own record, its status unchanged. Logged and skipped without one.
  virtual void Fail();

 protected:
  // The content of a level: ResourceManager::GetLevelResource (which logs a missing one); null,
  // logged, when no resource manager exists. A mode's screen may load its own content type here.
  virtual std::shared_ptr<LevelResource> LoadLevelResource(::Enums::GameMode::GameMode gameMode,
                                                           const std::string& groupID, int levelIndex) const;
};

}  // namespace Fenra::GameMode
