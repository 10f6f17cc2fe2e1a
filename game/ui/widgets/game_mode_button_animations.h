#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Fenra {

class GameModeButton;

// The attention loop of the three mode buttons of the home page: each plays its idle animation in
// turn (Main 1000 ms after the start, FastFame and the wheel 3000 ms after the one before, and the
// next pass 3000 ms after the wheel). Locked buttons and buttons in their unlock stay still.
class GameModeButtonAnimations : public Engine::Component {
 public:
  Engine::WeakRef<GameModeButton> mainButton;
  Engine::WeakRef<GameModeButton> fastFameButton;
  Engine::WeakRef<GameModeButton> wofButton;
  bool isPlaying = false;

  // Starts the loop as work of this component; a pass left over from before a Stop ends at its
  // next test instead of running beside the new one.
  void Play();
  // Ends the loop and stops the three idle animations, one after another.
  void Stop();

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Engine::Task<void> Pass(int pass);
  // Whether the loop started as the given pass still runs.
  bool Running(int pass) const { return isPlaying && pass == pass_; }
  Engine::Task<void> StopButtons();

  int pass_ = 0;
};

}  // namespace Fenra
