#pragma once

#include "game/ui/back_action.h"
#include "game/util/singleton_behaviour.h"

#include <functional>
#include <vector>

namespace Fenra::Events {

// The device back key's one meaning at a time: every popup or page that can be closed pushes its
// close action when it opens and removes it when it closes; a back press runs the newest action.
// With nothing pushed, a back press on the main menu opens the quit prompt. The key (Escape, the
// desktop's back key) is polled once per frame and ignored while a tutorial step is shown. One
// instance: a second manager destroys its own node.
class ButtonManager : public SingletonBehaviour<ButtonManager, SingleInstanceRule::FirstWins> {
 public:
  static ButtonManager* Instance() { return instance; }

  // Newest last. Duplicates are allowed.
  std::vector<BackAction> onBackButtonPressActions;
  // While false, back presses are ignored.
  bool canClickBack = true;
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
};

}  // namespace Fenra::Events
