#pragma once

#include "engine/task.h"
#include "game/modes/initial_canvas.h"

namespace Fenra::GameMode::Main {

// The Main entry step: it never becomes visible. Its show asks the data store for the next Main
// level and hands it on through onSelectLevel (group ""), so the mode goes straight to play.
class InitialCanvas : public Fenra::GameMode::InitialCanvas {
 public:
  // No show sequence: Database::NextLevel(Main, "") and onSelectLevel("", record) at once (the
  // record is null, logged, when there is no data store or no Main group).
  Engine::Task<void> StartShow() override;
};

}  // namespace Fenra::GameMode::Main
