#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/data/enums.h"

namespace Engine {
class Node;
}

namespace Fenra::GameMode::Main {

// One result bubble of the Main play screen: shows the result of one pick (Good, Perfect or Wrong)
// or nothing.
class SelectionResultSample : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::Node> goodElement;
  Engine::WeakRef<Engine::Node> perfectElement;
  Engine::WeakRef<Engine::Node> wrongElement;

  // None turns all three objects off; Good, Perfect and Wrong turn on their own object and the
  // other two off; Selected changes nothing. An object already on is not switched again.
  void SetState(AnswerState answerState);

 protected:
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::Main
