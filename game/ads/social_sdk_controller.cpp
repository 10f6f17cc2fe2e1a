#include "game/ads/social_sdk_controller.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/object.h"
#include "platform/placeholders/social_sdk_stub.h"

namespace FenraStudio::FenraLibs::General {

using Platform::Placeholders::SocialSdkStub;

void SocialSdkController::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

void SocialSdkController::Start() {
  // A duplicate is on its way out: only the live controller talks to the SDK.
  if (instance != this) return;
  Engine::Log::Operation(Engine::LogLevel::Info, "Start", "SocialSdkController has started");
  InitializeSocialSdk();
}

void SocialSdkController::InitializeSocialSdk() {
  if (SocialSdkStub::IsInitialized()) {
    SocialSdkStub::ActivateApp();
    OnSocialSdkInitialized.Raise();
    return;
  }
  // An SDK may call back after this controller is gone: the callbacks hold it weakly.
  const Engine::WeakRef<SocialSdkController> self(this);
  SocialSdkStub::Init(
      [self] {
        if (SocialSdkController* controller = self.Get()) controller->InitCallback();
      },
      [self](bool isGameShown) {
        if (SocialSdkController* controller = self.Get()) controller->OnHideGame(isGameShown);
      });
}

void SocialSdkController::InitCallback() {
  if (SocialSdkStub::IsInitialized()) {
    SocialSdkStub::ActivateApp();
  } else {
    Engine::Log::Operation(Engine::LogLevel::Error, "InitCallback", "Failed to initialize the social SDK");
  }
  OnSocialSdkInitialized.Raise();
}

void SocialSdkController::OnHideGame(bool isGameShown) { Engine::Log::Info("{}", isGameShown ? "Game resumed" : "Game paused"); }

}  // namespace FenraStudio::FenraLibs::General
