#pragma once

#include "engine/component.h"
#include "game/ui/back_action.h"

#include <functional>
#include <vector>

namespace Fenra::Events {

// The device back key's one meaning at a time: every popup or page that can be closed pushes its
// close action when it opens and removes it when it closes; a back press runs the newest action.
class ButtonManager : public Engine::Component {
 public:
  ~ButtonManager() override;
  static ButtonManager* Instance();

  // Newest last. Duplicates are allowed.
  std::vector<BackAction> onBackButtonPressActions;
  // While false, back presses are ignored.
  bool canClickBack = true;

  void AddEventToBackButton(BackAction action);
  // Removes the first entry equal to the action; nothing when there is none.
  void RemoveEventToBackButton(const BackAction& action);
  void ClearBackButtonAllActions();
  // One back press.
  void OnClickBackButton();

  // What an empty stack does on the main menu (the quit prompt), and whether a tutorial step
  // blocks the key; the menus install these.
  std::function<void()> onEmptyStackInMain;
  std::function<bool()> tutorialActive;

  // The platform's back key went down this frame (the host's input sets it).
  void NotifyBackKey() { backKeyDown_ = true; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool backKeyDown_ = false;
};

}  // namespace Fenra::Events
