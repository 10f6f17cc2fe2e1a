/*
 * Forwards the entry screen's back press and level pick to whichever callbacks are assigned at
 * that moment.
 */
#include "game/modes/initial_canvas.h"

#include "game/modes/game_mode_callback.h"

#include <utility>

namespace Fenra::GameMode {

void InitialCanvas::OnClickBack() { RaiseCallback(onClickBack); }

void InitialCanvas::SelectLevel(const std::string& groupID, std::shared_ptr<Fenra::Classes::LevelData> levelData) {
  RaiseCallback(onSelectLevel, groupID, std::move(levelData));
}

}  // namespace Fenra::GameMode
