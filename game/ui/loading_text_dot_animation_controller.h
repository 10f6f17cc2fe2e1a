#pragma once

#include "engine/component.h"
#include "engine/routine.h"

#include <vector>

namespace Engine::UI {
class Text;
}

namespace Fenra {

// The loading dots of the splash scene: one dot text lit at a time, in turn.
class LoadingTextDotAnimationController : public Engine::Component {
 public:
  ~LoadingTextDotAnimationController() override;
  static LoadingTextDotAnimationController* s_instance;

  // Starts the dots routine of the single instance, owned by it.
  static void Init();

  float _loadingDotAnimationPeriod = 0.4f;
  std::vector<Engine::UI::Text*> _loadingDotTexts;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Routine DotAnimationRoutine();
};

}  // namespace Fenra
