#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

#include <string>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::ZazirAvEzi {

// An answer card a question screen may carry: hidden face, right face and a selection marker.
class AnswerSample : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> answerText;
  Engine::WeakRef<Fenra::UI::UIElement> onHiddenElement;
  Engine::WeakRef<Fenra::UI::UIElement> onCorrectElement;
  Engine::WeakRef<Engine::Node> selectedObject;

  // Shows the text, the hidden face at once (the right face hidden at once), marker off; completes
  // at once.
  Engine::Task<void> Initialize(std::string text);
  // Marker on or off.
  void SetSelect(bool selected);
  // Hides the hidden face without waiting, then shows the right face and waits.
  Engine::Task<void> PlaySuccessAnimation();
};

}  // namespace Fenra::GameMode::ZazirAvEzi
