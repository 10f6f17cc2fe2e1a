/*
 * Answers calls with a log line alone; Init drops both delegates, so work waiting for its
 * completion never starts.
 */
#include "platform/placeholders/social_sdk_stub.h"

#include "platform/placeholders/dummy_scripts.h"

namespace Platform::Placeholders {

void SocialSdkStub::Init(InitDelegate /*onInitComplete*/, HideGameDelegate /*onHideGame*/) {
  DummyScripts::Log("SocialSdkStub.Init()");
}

void SocialSdkStub::ActivateApp() { DummyScripts::Log("SocialSdkStub.ActivateApp()"); }

}  // namespace Platform::Placeholders
