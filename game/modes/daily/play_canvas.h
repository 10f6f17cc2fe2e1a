#pragma once

#include "engine/task.h"
#include "game/modes/play_canvas.h"

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge play screen: a day's level has no play yet. The screen's complete button
// (FakeSuccess) finishes the day as a success; its back button returns to the entry screen.
class PlayCanvas : public Fenra::GameMode::PlayCanvas {
 public:
  // Nothing to set up yet; completes at once.
  Engine::Task<void> Initialize();
  // Success().
  void FakeSuccess();
  // The base: the record is marked Completed and onSuccess raised.
  void Success() override;
  // The base: onFailed raised, the status unchanged.
  void Fail() override;
};

}  // namespace Fenra::GameMode::DailyChallenge
