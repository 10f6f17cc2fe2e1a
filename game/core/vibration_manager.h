#pragma once

#include "engine/singleton_behaviour.h"

namespace Fenra {

// Holds whether vibration may be used. The saved "Vibration" switch is kept by PrefsHelper and shown
// by the settings; nothing in the game vibrates yet or reads this flag. One instance, kept across
// scene loads: a second manager destroys its own node.
class VibrationManager final : public SingletonBehaviour<VibrationManager, SingleInstanceRule::FirstWins> {
 public:
  static VibrationManager* Instance();

  bool vibrationActive = true;

 protected:
  void OnSingletonAwake() override;
};

}  // namespace Fenra
