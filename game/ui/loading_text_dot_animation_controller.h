#pragma once

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/singleton_behaviour.h"

#include <vector>

namespace Engine::UI {
class Text;
}

namespace Fenra {

// The loading dots of the splash scene: one dot text lit at a time, in turn, each for
// _loadingDotAnimationPeriod seconds of scaled time, for as long as the instance lives. The first
// controller created is the instance; a later one removes itself (the component only, not its
// node).
class LoadingTextDotAnimationController
    : public SingletonBehaviour<LoadingTextDotAnimationController, SingleInstanceRule::FirstWins> {
 public:
  // `instance` under this class's own name.
  static inline LoadingTextDotAnimationController*& s_instance = instance;

  // Starts the dots routine of the single instance, owned by it.
  static void Init();

  float _loadingDotAnimationPeriod = 0.4f;
  // Scene data: the dot texts, in the order they light up. Missing entries are skipped.
  std::vector<Engine::WeakRef<Engine::UI::Text>> _loadingDotTexts;

 protected:
  // Only this component goes, not its node.
  void OnDuplicateAwake() override;

 private:
  Engine::Routine DotAnimationRoutine();
};

}  // namespace Fenra
