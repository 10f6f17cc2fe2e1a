// The doubles other tests lean on: their installation and the behaviour those tests rely on.
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_consent.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/fake_remote_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

template <class Fake>
struct ServiceOf;
template <>
struct ServiceOf<FakeDevice> { using Type = Platform::Device; };
template <>
struct ServiceOf<FakeRemoteConfig> { using Type = Platform::RemoteConfigService; };
template <>
struct ServiceOf<FakeAnalytics> { using Type = Platform::Analytics; };
template <>
struct ServiceOf<FakeNotifications> { using Type = Platform::LocalNotifications; };
template <>
struct ServiceOf<FakeAudio> { using Type = Platform::Audio; };
template <>
struct ServiceOf<FakeConsent> { using Type = Platform::ConsentService; };

template <class Fake>
class FakeInstallationTest : public ::testing::Test {};
using Fakes = ::testing::Types<FakeDevice, FakeRemoteConfig, FakeAnalytics, FakeNotifications, FakeAudio, FakeConsent>;
TYPED_TEST_SUITE(FakeInstallationTest, Fakes);

TYPED_TEST(FakeInstallationTest, InstallsItselfAndPutsThePreviousOneBack) {
  using Service = typename ServiceOf<TypeParam>::Type;
  ASSERT_EQ(Service::Current(), nullptr);
  {
    TypeParam outer;
    EXPECT_EQ(Service::Current(), &outer);
    {
      TypeParam inner;
      EXPECT_EQ(Service::Current(), &inner);
    }
    EXPECT_EQ(Service::Current(), &outer);
  }
  EXPECT_EQ(Service::Current(), nullptr);
}

using Value = Platform::RemoteConfigService::Value;

TEST(FakeRemoteConfigTest, DeferredCallsRunInOrderWhenTheTestCompletesThem) {
  FakeRemoteConfig config;
  config.SetMode(FakeRemoteConfig::Mode::Deferred);
  config.SetRemoteValue("TicketInitialMax", 8.0);
  std::vector<std::string> completed;
  config.SetDefaults({{"TicketInitialMax", 5.0}}, [&](bool ok) { completed.push_back(ok ? "defaults" : "!"); });
  config.Fetch(3600, [&](bool ok) { completed.push_back(ok ? "fetch" : "!"); });
  config.Activate([&](bool ok) { completed.push_back(ok ? "activate" : "!"); });
  EXPECT_EQ(config.PendingCount(), 3u);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(config.GetValue("TicketInitialMax"), std::nullopt);

  EXPECT_TRUE(config.CompleteNext());
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(5.0));
  EXPECT_EQ(config.CompleteAll(), 2);
  EXPECT_EQ(completed, (std::vector<std::string>{"defaults", "fetch", "activate"}));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(8.0));
  EXPECT_EQ(config.Calls(), (std::vector<std::string>{"SetDefaults", "Fetch", "Activate"}));
  EXPECT_EQ(config.FetchCacheSeconds(), (std::vector<int>{3600}));
  EXPECT_FALSE(config.CompleteNext());
}

TEST(FakeRemoteConfigTest, FailedFetchLeavesNothingToActivate) {
  FakeRemoteConfig config;
  config.SetFetchSucceeds(false);
  config.SetRemoteValue("TicketInitialMax", 8.0);
  std::vector<bool> results;
  config.Fetch(0, [&](bool ok) { results.push_back(ok); });
  config.Activate([&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_FALSE(config.LastFetchSucceeded());
  EXPECT_EQ(config.GetValue("TicketInitialMax"), std::nullopt);
}

TEST(FakeConsentTest, HeldRequestsAreAnsweredOldestFirst) {
  using Outcome = Platform::ConsentService::Outcome;
  FakeConsent consent;
  std::vector<std::string> answers;
  consent.RequestConsent(false, [&](Outcome, const std::string& e) { answers.push_back("first" + e); });
  consent.RequestConsent(true, [&](Outcome, const std::string& e) { answers.push_back("second" + e); });
  EXPECT_TRUE(consent.Complete(Outcome::Failed, ":x"));
  EXPECT_EQ(answers, (std::vector<std::string>{"first:x"}));
  EXPECT_EQ(consent.PendingCount(), 1u);
  EXPECT_EQ(consent.Requests(), (std::vector<bool>{false, true}));
}

}  // namespace
