#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/object.h"

namespace Engine::UI {
class Text;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::FastFame {

// One marker of the streak bar: its number, a look for the current streak level and a look for
// the levels already reached.
class StepSample : public Engine::Component {
 public:
  // Scene data.
  Engine::WeakRef<Engine::UI::Text> indexText;
  // Not used by code: the look of a level not reached yet, under the other two.
  Engine::WeakRef<Engine::Node> passiveObject;
  Engine::WeakRef<Engine::Node> currentObject;
  Engine::WeakRef<Fenra::UI::UIElement> completedElement;

  // indexText shows the index; the reached look shows (animated) or hides when isCompleted
  // differs from whether it shows now; the current look is active exactly when isCurrent. A
  // missing part is logged and skipped.
  void Initalize(int index, bool isCompleted, bool isCurrent);

 protected:
  // The reached look starts hidden each time the marker becomes active.
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::FastFame
