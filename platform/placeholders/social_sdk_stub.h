#pragma once

#include <functional>

namespace Platform::Placeholders {

// The social SDK's place in this build: the operations the game's controller calls, each of which
// only logs (through DummyScripts) that it was called. It never initialises and never calls back.
class SocialSdkStub {
 public:
  // Called once the SDK has finished initialising.
  using InitDelegate = std::function<void()>;
  // Called when the SDK shows or hides the game (true: the game is shown again).
  using HideGameDelegate = std::function<void(bool isGameShown)>;

  SocialSdkStub() = delete;

  // Whether the SDK has initialised: never, here.
  static bool IsInitialized() { return false; }
  // Logs the call; neither action is ever called.
  static void Init(InitDelegate onInitComplete, HideGameDelegate onHideGame);
  // Logs the call.
  static void ActivateApp();
};

}  // namespace Platform::Placeholders
