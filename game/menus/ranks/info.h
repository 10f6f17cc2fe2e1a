#pragma once

#include "engine/component.h"
#include "engine/object.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::UI::Modules::Ranks::Info {

// The ranks popup's small info panel: every rank of the table with its name and a bar of the
// player's progress through it. The lists hold one entry per rank, in table order; entries beyond
// the table, or ranks beyond the lists, are left alone.
class Info : public Engine::Component {
 public:
  // Prefab set-up.
  Engine::WeakRef<UIElement> uiElement;
  std::vector<Engine::WeakRef<Engine::UI::Slider>> sliders;
  // The marker on the bar of the rank in progress.
  std::vector<Engine::WeakRef<Engine::Node>> handles;
  std::vector<Engine::WeakRef<Engine::UI::Text>> rankNames;

  // Pushes Hide on the back-key stack, shows the panel and fills it.
  void Show();
  // Hides the panel and takes its entry off the back-key stack.
  void Hide();
  // Draws every rank for the wallet's popularity: 0 below the rank, full from its top, its share
  // with the marker in between.
  void Initialize();
};

}  // namespace Fenra::UI::Modules::Ranks::Info
