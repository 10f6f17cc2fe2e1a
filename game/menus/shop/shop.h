#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class RectTransform;
}
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra {

// The shop page of the main menu's tab bar, its rightmost page.
class Shop : public Engine::Component {
 public:
  // Prefab set-up: the page content with its animations, the page header (active while the page
  // is shown) and the scrolling content panels.
  Engine::WeakRef<UI::UIElement> showElement;
  Engine::WeakRef<Engine::Node> headerObject;
  std::vector<Engine::WeakRef<Engine::UI::RectTransform>> contents;

  // Real milliseconds from the start of the show to the completion of Show.
  static constexpr double kShowMs = 250;

  // Plays the sliding sound, shows the header and starts the show; completes kShowMs later.
  Engine::Task<void> Show();
  // Hides the page, then the header.
  Engine::Task<void> Hide();
  Engine::Task<void> ForceShow();
  Engine::Task<void> ForceHide();
};

}  // namespace Fenra
