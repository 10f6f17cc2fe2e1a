#pragma once

#include "game/data/classes.h"
#include "game/modes/game_mode_canvas.h"

#include <functional>
#include <memory>
#include <string>

namespace Fenra::GameMode {

// A mode's entry screen: where the player picks what to play. It reports the pick through
// onSelectLevel and the back button through onClickBack; the controller assigns both each time
// it enters its Initial state.
class InitialCanvas : public GameModeCanvas {
 public:
  // (group id, the level record; null when there is none to play).
  std::function<void(const std::string&, std::shared_ptr<Fenra::Classes::LevelData>)> onSelectLevel;
  std::function<void()> onClickBack;

  // Raises onClickBack (nothing when it is empty).
  virtual void OnClickBack();

 protected:
  // Raises onSelectLevel (nothing when it is empty).
  void SelectLevel(const std::string& groupID, std::shared_ptr<Fenra::Classes::LevelData> levelData);
};

}  // namespace Fenra::GameMode
