#pragma once

#include "tests/support/fake_analytics.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_consent_sdk.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/fake_remote_config.h"

namespace TestSupport {

// A double of every platform service the main scene reaches, each installed while this lives.
// Declare it before the test host, so the scene goes before the services it uses.
struct FakePlatform {
  FakeDevice device;
  FakeRemoteConfig remote;
  FakeAnalytics analytics;
  FakeNotifications notifications;
  FakeAudio audio;
  FakeConsentSdk consent;
};

}  // namespace TestSupport
