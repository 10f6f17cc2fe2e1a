#include "platform/placeholders/ad_unit.h"
#include "platform/placeholders/audio_ad_sdk.h"
#include "platform/placeholders/dummy_scripts.h"
#include "platform/placeholders/not_implemented.h"
#include "tests/support/capture_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Platform::Placeholders::AdUnit;
using Platform::Placeholders::AudioAdSdk;
using Platform::Placeholders::DummyScripts;
using Platform::Placeholders::NotImplemented;

TEST(DummyScriptsTest, MessagesAreLoggedAsTheyStandBracesIncluded) {
  for (const std::string message : {"plain words", "{}", "{0} of {1}", "}{", "{:>10}", "{{doubled}}", ""}) {
    TestSupport::CaptureLog log;
    DummyScripts::Log(message);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << message;
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Info) << message;
    EXPECT_EQ(lines[0].message, "Dummy -> " + message);
  }
}

struct PlaceholderCall {
  const char* operation;
  std::function<void()> call;
};

TEST(AudioAdPlaceholderTest, EveryWorkingOperationThrowsNotImplementedNamingItself) {
  AdUnit unit(AudioAdSdk::AdUnitType::AudioLogoAd);
  const PlaceholderCall calls[] = {
      {"AudioAdSdk.SetLogLevel", [] { AudioAdSdk::SetLogLevel(AudioAdSdk::LogLevel::Info); }},
      {"AudioAdSdk.Initialize", [] { AudioAdSdk::Initialize("key", "store"); }},
      {"AudioAdSdk.onApplicationPause", [] { AudioAdSdk::onApplicationPause(true); }},
      {"AdUnit.LinkLogoToRectTransform",
       [&unit] { unit.LinkLogoToRectTransform(AudioAdSdk::Position::BottomLeft, nullptr, nullptr); }},
      {"AdUnit.SetActionButton", [&unit] { unit.SetActionButton(AudioAdSdk::AdUnitActionButtonType::Mute, 1.5f); }},
      {"AdUnit.IsAdAvailable", [&unit] { static_cast<void>(unit.IsAdAvailable()); }},
      {"AdUnit.ShowAd", [&unit] { unit.ShowAd(); }},
  };
  for (const PlaceholderCall& c : calls) {
    try {
      c.call();
      ADD_FAILURE() << c.operation << " returned";
    } catch (const NotImplemented& failure) {
      EXPECT_EQ(failure.Operation(), c.operation);
      EXPECT_EQ(std::string(failure.what()), std::string(c.operation) + " is not implemented");
    }
  }
  // Closing and the callbacks are no failures: there is simply nothing.
  EXPECT_NO_THROW(unit.CloseAd());
  EXPECT_EQ(unit.AdCallbacks(), nullptr);
}

TEST(AudioAdPlaceholderTest, ListenerHandlersDoNothingUntilReplaced) {
  AdUnit::AdListener listener;
  EXPECT_NO_THROW(listener.OnAvailabilityChanged(true));
  EXPECT_NO_THROW(listener.OnShow());
  EXPECT_NO_THROW(listener.OnClose());
  EXPECT_NO_THROW(listener.OnClick());
  EXPECT_NO_THROW(listener.OnReward(2.5f));
}

}  // namespace
