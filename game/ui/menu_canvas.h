#pragma once

#include "engine/object.h"
#include "game/ui/ui_element.h"

namespace Engine {
class Node;
}

namespace Fenra::UI {

// A UI element whose visibility is that of a separate parent canvas node: IsActive reads the
// parent canvas, and SetActive always switches it (setActiveOnComplete is not consulted).
class MenuCanvas : public UIElement {
 public:
  Engine::Node* ParentCanvas() const { return parentCanvas_.Get(); }
  // Prefab set-up.
  void SetParentCanvas(Engine::Node* canvas) { parentCanvas_ = canvas; }

  // The parent canvas is active in the hierarchy (false, logged, without one).
  bool IsActive() const override;
  // Activates or deactivates the parent canvas (logged and skipped without one).
  void SetActive(bool status) override;

 private:
  Engine::WeakRef<Engine::Node> parentCanvas_;
};

}  // namespace Fenra::UI
