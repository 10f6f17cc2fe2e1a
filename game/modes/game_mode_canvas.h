#pragma once

#include "engine/node.h"
#include "engine/object.h"
#include "game/ui/ui_element.h"

namespace Fenra::GameMode {

class GameMode;

// The base of a game mode's four screens: a UI element whose visibility is that of a separate
// parent canvas node (IsActive reads it, SetActive switches it). The screen reports to the
// controller through the callbacks of its subclass; GameModeManager finds that controller.
class GameModeCanvas : public Fenra::UI::UIElement {
 public:
  Engine::Node* ParentCanvas() const { return parentCanvas_.Get(); }
  // Prefab set-up.
  void SetParentCanvas(Engine::Node* canvas) { parentCanvas_ = canvas; }

  // The nearest GameMode component on the screen's own node or one of its parents; null if none.
  GameMode* GameModeManager() const;

  // The parent canvas is active in the hierarchy (false, logged, without one).
  bool IsActive() const override;
  // Activates or deactivates the parent canvas (logged and skipped without one).
  void SetActive(bool status) override;

 private:
  Engine::WeakRef<Engine::Node> parentCanvas_;
};

}  // namespace Fenra::GameMode
