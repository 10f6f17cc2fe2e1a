#include "game/modes/success_canvas.h"

#include "game/data/level_list_extensions.h"
#include "game/modes/game_mode_callback.h"

namespace Fenra::GameMode {

void SuccessCanvas::SetLevelData(const LevelData& record) {
  // A new result: the work of the one before is over.
  EndWork();
  auto copy = std::make_shared<LevelData>();
  Fenra::Extensions::Database::ExtensionMethods::Clone(*copy, &record);
  levelData = std::move(copy);
}

void SuccessCanvas::OnClickNext() { RaiseCallback(onClickNext); }

void SuccessCanvas::OnClickMainMenu() { RaiseCallback(onClickMainMenu); }

void SuccessCanvas::OnClickSubmit() { RaiseCallback(onClickSubmit); }

}  // namespace Fenra::GameMode
