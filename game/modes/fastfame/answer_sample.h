#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

#include <string>

namespace Engine {
class Node;
}
namespace Engine::UI {
class Text;
}
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::FastFame {

// One step's row of the FastFame run screen: the step's right word under a cover until it is found,
// and a marker on the row of the current step.
class AnswerSample : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> answerText;
  Engine::WeakRef<Fenra::UI::UIElement> onHiddenElement;
  Engine::WeakRef<Fenra::UI::UIElement> onCorrectElement;
  Engine::WeakRef<Engine::Node> selectedObject;

  // The row holds the word, covered: found look down and cover up at once, marker off.
  Engine::Task<void> Initialize(std::string text);
  // The cover hides (not waited for), then the found look shows, waited for.
  Engine::Task<void> PlaySuccessAnimation();
  // The row marker on or off.
  void SetSelect(bool status);
};

}  // namespace Fenra::GameMode::FastFame
