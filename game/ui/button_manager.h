#pragma once

#include "engine/object.h"
#include "game/ui/back_action.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <vector>

namespace Fenra::Events {

// The device back key's one meaning at a time: every popup or page that can be closed pushes its
// close action when it opens and removes it when it closes; a back press runs the newest action.
// With nothing pushed, a back press on the main menu opens the quit prompt. The key (Escape, the
// desktop's back key) is polled once per frame and ignored while a tutorial step is shown. One
// instance: a second manager destroys its own node.
//
// Overlays that must not be dismissed while they animate or wait on the server switch the key off
// by holding a BackKeyBlock; the key works again only once every block has been released, so one
// overlay closing cannot switch the key back on under another that is still up.
class ButtonManager : public SingletonBehaviour<ButtonManager, SingleInstanceRule::FirstWins> {
 public:
  static ButtonManager* Instance() { return instance; }

  // One hold on the back key: the key is off from BlockBackKey until the block is released (by
  // Release, by assigning another block, or by destruction). Move-only; an empty block holds
  // nothing. A block outliving its manager releases nothing.
  class BackKeyBlock {
   public:
    BackKeyBlock() = default;
    BackKeyBlock(const BackKeyBlock&) = delete;
    BackKeyBlock& operator=(const BackKeyBlock&) = delete;
    BackKeyBlock(BackKeyBlock&& other) noexcept;
    BackKeyBlock& operator=(BackKeyBlock&& other) noexcept;
    ~BackKeyBlock() { Release(); }

    // Gives the hold back; nothing when it holds none.
    void Release();
    bool Holds() const { return holds_; }

   private:
    friend class ButtonManager;
    explicit BackKeyBlock(ButtonManager* manager) : manager_(manager), holds_(true) {}

    Engine::WeakRef<ButtonManager> manager_;
    bool holds_ = false;
  };

  // Newest last. Duplicates are allowed.
  std::vector<BackAction> onBackButtonPressActions;

  // True while no block is held: back presses are ignored otherwise.
  bool canClickBack() const { return backKeyBlocks_ == 0; }
  // Switches the back key off until the returned block is released.
  [[nodiscard]] BackKeyBlock BlockBackKey();
  // How many blocks are held.
  int BackKeyBlocks() const { return backKeyBlocks_; }
  // Set by the scene: opens the quit prompt, and tells whether a tutorial step holds the back key.
  std::function<void()> openQuitPrompt;
  std::function<bool()> backKeyHeld;

  void AddEventToBackButton(BackAction action);
  // Removes the first entry equal to the action (same receiver and operation); nothing when there
  // is none.
  void RemoveEventToBackButton(const BackAction& action);
  void ClearBackButtonAllActions();
  // One back press: runs the newest action, which stays in the list (it is expected to remove
  // itself); with an empty list in the Main game state, opens the quit prompt.
  void OnClickBackButton();

 protected:
  void Update() override;

 private:
  int backKeyBlocks_ = 0;
};

}  // namespace Fenra::Events
