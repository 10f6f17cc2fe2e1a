// The doubles other tests lean on: their installation and the behaviour those tests rely on.
#include "tests/support/fake_analytics.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_consent_sdk.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_notifications.h"
#include "tests/support/fake_remote_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace TestSupport;

// Maps a double to the service interface whose Current() it takes over. The general template has
// no definition, so adding a double to the type list without a specialization here fails to
// compile.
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
struct ServiceOf<FakeConsentSdk> { using Type = Platform::ConsentSdk; };

template <class Fake>
class FakeInstallationTest : public ::testing::Test {};
using Fakes = ::testing::Types<FakeDevice, FakeRemoteConfig, FakeAnalytics, FakeNotifications, FakeAudio, FakeConsentSdk>;
TYPED_TEST_SUITE(FakeInstallationTest, Fakes);

// Two nested doubles are needed to tell restoring from clearing: when the inner one goes,
// Current() must be the outer one again, and null only after both are gone.
TYPED_TEST(FakeInstallationTest, InstallsItselfAndPutsThePreviousOneBack) {
  using Service = typename ServiceOf<TypeParam>::Type;
  // Asserts that no service is installed at the start, so a test in this program that leaves one
  // behind makes this one stop here.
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
  // The callback records "!" on failure, so the one comparison of the list below checks both the
  // order and the success of the three calls.
  config.SetDefaults({{"TicketInitialMax", 5.0}}, [&](bool ok) { completed.push_back(ok ? "defaults" : "!"); });
  config.Fetch(3600, [&](bool ok) { completed.push_back(ok ? "fetch" : "!"); });
  config.Activate([&](bool ok) { completed.push_back(ok ? "activate" : "!"); });
  EXPECT_EQ(config.PendingCount(), 3u);
  EXPECT_TRUE(completed.empty());
  // Deferring holds back the effect as well as the callback: the default is not visible until its
  // call is completed.
  EXPECT_EQ(config.GetValue("TicketInitialMax"), std::nullopt);

  EXPECT_TRUE(config.CompleteNext());
  // The first completion applies the default of 5. The remote 8 takes its place once the fetch and
  // the activation have both been completed.
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(5.0));
  EXPECT_EQ(config.CompleteAll(), 2);
  EXPECT_EQ(completed, (std::vector<std::string>{"defaults", "fetch", "activate"}));
  EXPECT_EQ(config.GetValue("TicketInitialMax"), Value(8.0));
  EXPECT_EQ(config.Calls(), (std::vector<std::string>{"SetDefaults", "Fetch", "Activate"}));
  EXPECT_EQ(config.FetchCacheSeconds(), (std::vector<int>{3600}));
  EXPECT_FALSE(config.CompleteNext());
}

// Here the completions arrive without being asked for, unlike in the deferred test. The failed
// fetch makes Activate report false as well, and the remote value stays out of reach.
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

TEST(FakeConsentSdkTest, HeldRequestsAreCompletedOldestFirstOnAnotherThread) {
  FakeConsentSdk consent;
  std::vector<std::string> answers;
  std::vector<std::thread::id> threads;
  // Builds a callback that adds its name and any error to the list, so "first" completed with ":x"
  // gives "first:x". The lists have no lock although the callbacks run on another thread, so the
  // test relies on a Complete call returning after its callback has finished.
  auto into = [&](std::string name) {
    return [&answers, &threads, name](std::optional<std::string> error) {
      answers.push_back(name + error.value_or(""));
      threads.push_back(std::this_thread::get_id());
    };
  };
  Platform::ConsentRequestParameters adult;
  Platform::ConsentRequestParameters child;
  child.tagForUnderAgeOfConsent = true;
  consent.RequestConsentInfoUpdate(adult, into("first"));
  consent.RequestConsentInfoUpdate(child, into("second"));
  consent.LoadAndShowConsentFormIfRequired(into("form"));
  EXPECT_TRUE(answers.empty()) << "held until the test completes them";
  EXPECT_TRUE(consent.CompleteInfoUpdate(":x"));
  // Passes over the second info update, which is still held: requests are completed by kind,
  // oldest first within a kind.
  EXPECT_TRUE(consent.CompleteConsentForm());
  EXPECT_EQ(answers, (std::vector<std::string>{"first:x", "form"}));
  for (const auto& thread : threads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_FALSE(consent.CompleteConsentForm()) << "none left of that kind";
  // The parameters are recorded when the request is made, so the update that was not completed
  // appears here too.
  EXPECT_EQ(consent.InfoUpdateParameters(), (std::vector<Platform::ConsentRequestParameters>{adult, child}));
  using Request = FakeConsentSdk::Request;
  EXPECT_EQ(consent.Requests(),
            (std::vector<Request>{Request::InfoUpdate, Request::InfoUpdate, Request::LoadAndShowConsentForm}));
}

TEST(FakeConsentSdkTest, AnswersAtOnceWhenToldSo) {
  FakeConsentSdk consent;
  consent.SetAnswerAtOnce(true);
  int done = 0;
  // Success adds 1 here and 10 in the next call, while an error adds 100. A total of 11 therefore
  // means that both callbacks ran once and succeeded before the check.
  consent.RequestConsentInfoUpdate({}, [&done](std::optional<std::string> error) { done += error ? 100 : 1; });
  consent.LoadConsentForm([&done](bool loaded, std::optional<std::string> error) { done += loaded && !error ? 10 : 100; });
  EXPECT_EQ(done, 11);
  EXPECT_FALSE(consent.CompleteInfoUpdate()) << "nothing was held";
}

}  // namespace
