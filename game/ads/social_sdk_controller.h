#pragma once

#include "engine/event.h"
#include "engine/singleton_behaviour.h"

namespace FenraStudio::FenraLibs::General {

// Starts the social SDK when its object starts, and reports when the SDK hides or shows the game.
// In this build the SDK is the placeholder Platform::Placeholders::SocialSdkStub, which never
// finishes initialising: the controller logs its start, the placeholder logs the init call, and
// OnSocialSdkInitialized never fires.
//
// One controller: a second one destroys its own node (and never starts the SDK). The controller's
// node survives scene loads. Nothing in the game creates one.
class SocialSdkController final : public SingletonBehaviour<SocialSdkController, SingleInstanceRule::FirstWins> {
 public:
  // Raised once the SDK is ready (already initialised, or its init call has come back).
  static inline Engine::Event<> OnSocialSdkInitialized;

  // Initialises the SDK, or, when it is initialised already, activates the app and raises
  // OnSocialSdkInitialized.
  void InitializeSocialSdk();
  // The SDK's init-complete callback: activates the app when the SDK says it is initialised, logs
  // an error otherwise; raises OnSocialSdkInitialized either way.
  void InitCallback();
  // The SDK's hide-game callback: logs "Game resumed" when the game is shown, "Game paused" when
  // it is hidden.
  void OnHideGame(bool isGameShown);

 protected:
  void OnSingletonAwake() override;
  void Start() override;
};

}  // namespace FenraStudio::FenraLibs::General
