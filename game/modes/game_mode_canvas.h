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
// takes a Work handle when it starts, before its first wait, and stops at its next step once the
// handle has Ended. A show is such a sequence: StartShow (and ForceShow) takes the handle as the
// show starts, and what the completion starts runs under that handle (ShowWork), so work ended
// while the show still animates stops the completion's sequence too. The controller ends the work
// of its screens at every state change (each SetState), and a screen ends it when it is given a
// new level or result, so a sequence of a level that was left never reaches the level's end, the
// next level or a screen shown after it. Work is ended, not dropped: a step in progress (an
// animation, a tutorial step being hidden) completes, and the sequence stops after it.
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
  // The handle the latest show took when it started; what a completion starts runs under it.
  Work ShowWork() const { return Work(this, shownUnder_); }

  Engine::Node* ParentCanvas() const { return parentCanvas_.Get(); }
  // Prefab set-up.
  void SetParentCanvas(Engine::Node* canvas) { parentCanvas_ = canvas; }

  // The nearest GameMode component on the screen's own node or one of its parents; null if none.
  GameMode* GameModeManager() const;

  // The parent canvas is active in the hierarchy (false, logged, without one).
  bool IsActive() const override;
  // Activates or deactivates the parent canvas (logged and skipped without one).
  void SetActive(bool status) override;

  // Take the show's handle (ShowWork), then the base show. A subclass that waits before calling
  // the base StartShow checks its own handle, taken at its start, before it does.
  Engine::Task<void> StartShow() override;
  Engine::Task<void> ForceShow() override;

 private:
  Engine::WeakRef<Engine::Node> parentCanvas_;
  std::uint64_t showing_ = 0;
  // The work the latest show started under.
  std::uint64_t shownUnder_ = 0;
};

}  // namespace Fenra::GameMode
