#pragma once

#include "game/modes/positional_level_data_group.h"

namespace Fenra::GameMode::Main {

// The Main progress list (mode Main, group ""): records made by the game, one per position, five
// appended at a time (PositionalLevelDataGroup).
class LevelDataGroup : public Fenra::GameMode::PositionalLevelDataGroup {
 public:
  LevelDataGroup();

  // Developer operation (the level typed in the developer panel minus 1). When the list holds no
  // record at index (count <= index), index - count + 10 records are appended; then every record,
  // in order, loses its stats and becomes Completed before index, Open at index and Closed after
  // it, each written back through Override with a save. Finally PrefsHelper's
  // onSelectedLanguageChanged is raised so the screens refresh. A negative index is logged and
  // changes nothing.
  void ForceSetLevel(int index);
};

}  // namespace Fenra::GameMode::Main
