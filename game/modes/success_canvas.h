#pragma once

#include "game/data/classes.h"
#include "game/modes/game_mode_canvas.h"

#include <functional>
#include <memory>

namespace Fenra::GameMode {

// A mode's result screen, holding its own copy of the finished level's record. Its buttons raise
// onClickNext, onClickMainMenu and onClickSubmit, which the controller assigns when it enters its
// Success state.
class SuccessCanvas : public GameModeCanvas {
 public:
  using LevelData = Fenra::Classes::LevelData;

  std::function<void()> onClickNext;
  std::function<void()> onClickMainMenu;
  std::function<void()> onClickSubmit;
  // The screen's own copy of the finished record (null before the first SetLevelData).
  std::shared_ptr<LevelData> levelData;

  // A fresh copy of the record (the play screen's copy rule) becomes levelData; the work of the
  // previous result ends.
  void SetLevelData(const LevelData& record);

  // Raise the event of the same name (nothing when it is empty).
  virtual void OnClickNext();
  virtual void OnClickMainMenu();
  virtual void OnClickSubmit();
};

}  // namespace Fenra::GameMode
