#pragma once

#include "game/util/singleton_behaviour.h"

namespace Fenra {

// The tutorial overlay. One instance.
class TutorialManager final : public SingletonBehaviour<TutorialManager> {
 public:
  static TutorialManager* Instance() { return instance; }

  // True from the moment a tutorial step is shown until that step has been hidden; the back key
  // is ignored meanwhile.
  bool tutorialActive = false;
};

}  // namespace Fenra

