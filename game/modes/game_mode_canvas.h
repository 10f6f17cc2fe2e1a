#pragma once

#include "engine/node.h"
#include "engine/object.h"
#include "game/ui/ui_element.h"

#include <cstdint>

namespace Fenra::GameMode {

class GameMode;

// The base of a game mode's four screens: a UI element whose visibility is that of a separate
// parent canvas node (IsActive reads it, SetActive switches it). The screen reports to the
// controller through the callbacks of its subclass; GameModeManager finds that controller.
//
// The sequences a screen runs for what it shows (a level, a result) belong to that showing: each
// takes a Work handle when it starts and stops at its next step once the handle has Ended. The
// controller ends the work of its screens when the mode hides, and a screen ends it when it is
// given a new level or result, so a sequence of a level that was left never reaches the level's
// end, the next level or a screen shown after it. Work is ended, not dropped: a step in progress
// (an animation, a tutorial step being hidden) completes, and the sequence stops after it.
class GameModeCanvas : public Fenra::UI::UIElement {
 public:
  class Work {
   public:
    // The screen is gone, or what it showed when the work started is over.
    bool Ended() const;

   private:
    friend class GameModeCanvas;
    Work(const GameModeCanvas* canvas, std::uint64_t showing) : canvas_(canvas), showing_(showing) {}
    Engine::WeakRef<GameModeCanvas> canvas_;
    std::uint64_t showing_;
  };

  // A handle on the work of what the screen shows now.
  Work CurrentWork() const { return Work(this, showing_); }
  // Ends the work of what the screen shows now: every handle taken so far has Ended.
  void EndWork() { ++showing_; }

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
  std::uint64_t showing_ = 0;
};

}  // namespace Fenra::GameMode
