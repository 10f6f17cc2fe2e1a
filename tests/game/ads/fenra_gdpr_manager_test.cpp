/*
 * Tests the consent manager's release, the one moment when `_initAdManager` and the subscribers
 * run, against an SDK double whose answers the tests give by hand. A typical test sets what the
 * SDK reports, calls Init, completes the pending request and runs a host frame, because
 * completions arrive on another thread and are acted on only once the main thread takes them up.
 * Other tests cover the static side: the GDPR type, the cached do-not-sell choice, the privacy
 * options form and the custom panel. Those statics outlive a test, so the fixture resets them and
 * swaps its own prefs store in and out. The last test replaces the double with the simulated SDK
 * and a form drawn on nodes.
 */
#include "game/ads/fenra_gdpr_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/custom_gdpr.h"
#include "game/ads/fenra_gdpr_utilities.h"
#include "game/util/thread_dispatcher.h"
#include "platform/consent/node_consent_form.h"
#include "platform/consent/simulated_consent_sdk.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_consent_sdk.h"
#include "tests/support/fake_region_lookup.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using FenraStudio::FenraLibs::GDPR::CustomGdpr;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprType;
using FenraStudio::FenraLibs::GDPR::FenraGdprUtilities;
using Platform::ConsentStatus;
using Request = TestSupport::FakeConsentSdk::Request;
using Error = std::optional<std::string>;

// A consent manager over the consent SDK's double, with the dispatcher that hands its completions
// to the main thread, on a manual clock. It counts the releases it sees: `_initAdManager` and one
// subscriber, each with the thread it ran on.
class FenraGdprManagerTest : public ::testing::Test {
 protected:
  // The prefs store is made current before anything else here, so nothing below works against a
  // store left by another test. Both callbacks capture `this` and write to the counters, so they
  // must not run once the fixture is gone; the destructor's frame takes care of the ones still
  // queued.
  FenraGdprManagerTest() {
    Engine::PrefsStore::SetCurrent(&prefs_);
    FenraGdprUtilities::ForgetForRun();
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    manager_ = FenraGdprManager::Instance();
    manager_->_initAdManager = [this] {
      ++initAdManagerRuns_;
      threads_.push_back(std::this_thread::get_id());
    };
    manager_->SubscribeOnInitialize([this] {
      ++subscriberRuns_;
      threads_.push_back(std::this_thread::get_id());
    });
  }
  ~FenraGdprManagerTest() override {
    host_.Frame();  // nothing handed to the main thread is left for another test
    // The resets come after the frame, since a queued action could fill the caches again. The
    // store pointer goes last, because `prefs_` is destroyed with the fixture and the global must
    // not keep pointing at it.
    FenraGdprUtilities::ForgetForRun();
    FenraGdprManager::ForgetDoNotSell();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // Reads the manager's flag and not the counters, so a test can check it before a frame has run
  // the callbacks.
  bool Released() const { return manager_->isInitAdManagerCalled; }

  // Declaration order matters: members are destroyed in reverse, so the host goes first, while the
  // log, the SDK double and the prefs still exist.
  Engine::PrefsStore prefs_;
  TestSupport::FakeConsentSdk sdk_;
  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  FenraGdprManager* manager_ = nullptr;
  int initAdManagerRuns_ = 0;
  int subscriberRuns_ = 0;
  std::vector<std::thread::id> threads_;
};

TEST_F(FenraGdprManagerTest, InitAsksNotAsUnderAgeWithTheDebugSettingsAndClosesTheCustomPanel) {
  Engine::Node* panelNode = host_->CreateNode("CustomGdpr");
  // The panel has to be set before Init, which is what closes it. Its node is never deactivated by
  // the test, so finding it inactive below is Init's doing.
  manager_->customGdpr = panelNode->AddComponent<CustomGdpr>();
  manager_->Init();
  const std::vector<Platform::ConsentRequestParameters> parameters = sdk_.InfoUpdateParameters();
  ASSERT_EQ(parameters.size(), 1u);
  const Platform::ConsentRequestParameters& sent = parameters[0];
  EXPECT_FALSE(sent.tagForUnderAgeOfConsent);
  EXPECT_EQ(sent.consentDebugSettings.debugGeography, Platform::ConsentDebugGeography::EEA);
  EXPECT_EQ(sent.consentDebugSettings.testDeviceHashedIds, std::vector<std::string>{"2BECB1C85C512DB625F9F824FCE7554A"});
  EXPECT_FALSE(panelNode->ActiveSelf());
  EXPECT_FALSE(Released()) << "the release waits for the SDK";
}

TEST_F(FenraGdprManagerTest, WithoutAConsentSdkInitReleasesAtOnce) {
  // SetCurrent returns the SDK it replaces. The double is put back before the checks, so the rest
  // of the test and the teardown find it in place.
  Platform::ConsentSdk* fake = Platform::ConsentSdk::SetCurrent(nullptr);
  manager_->Init();
  Platform::ConsentSdk::SetCurrent(fake);
  // No completion is awaited without an SDK, so the flag is already set before the frame; the
  // callback count is read after it.
  EXPECT_TRUE(Released());
  host_.Frame();
  EXPECT_EQ(initAdManagerRuns_, 1);
  EXPECT_TRUE(log_.Contains("no consent SDK", Engine::LogLevel::Warning));
}

// Each way through the consent flow, with the SDK's answers as the case gives them; the release
// happens at most once whichever steps reach it.
struct ReleaseCase {
  const char* name;
  // The info update's error; none means the update succeeded.
  Error infoError;
  bool canRequestAdsAfterUpdate;
  // The form's completion, when the SDK gives one: its error (an empty text for none).
  std::optional<std::string> formCompletion;
  // Put into effect only when the case has a form completion, so in the other rows it changes
  // nothing.
  bool canRequestAdsAfterForm;
  // Expected once the flow has run, before the extra InitAdManager call at the end of the test.
  bool released;
  // The warning the release logs, or null.
  const char* warning;
};

class FenraGdprManagerReleaseTest : public FenraGdprManagerTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(FenraGdprManagerReleaseTest, ReleasesOnItsPathsAndAtMostOnce) {
  const ReleaseCase& c = GetParam();
  sdk_.SetCanRequestAds(c.canRequestAdsAfterUpdate);
  manager_->Init();
  ASSERT_TRUE(sdk_.CompleteInfoUpdate(c.infoError));
  EXPECT_FALSE(Released()) << "the completion is acted on by the main thread";
  host_.Frame();
  // The info update is the first request, so the form must be the second; the size is tested first
  // to keep the index in range. The form is asked for after every successful update, even when ads
  // are already allowed.
  const bool formAsked = sdk_.Requests().size() == 2 && sdk_.Requests()[1] == Request::LoadAndShowConsentForm;
  EXPECT_EQ(formAsked, !c.infoError.has_value());
  if (c.formCompletion) {
    // Set after the update's frame and before the form completes, so each of the two checks sees
    // its own answer.
    sdk_.SetCanRequestAds(c.canRequestAdsAfterForm);
    // Two levels of "none" meet here. A missing formCompletion never gets this far, "" becomes an
    // empty Error, meaning the form closed normally, and "form failed" is passed on as the error.
    ASSERT_TRUE(sdk_.CompleteConsentForm(c.formCompletion->empty() ? Error() : c.formCompletion));
    host_.Frame();
  }
  EXPECT_EQ(Released(), c.released);
  // In adsAllowedThenTheFormCloses both the update and the form's closing reach the release, and
  // the counts must still be 1.
  EXPECT_EQ(initAdManagerRuns_, c.released ? 1 : 0);
  EXPECT_EQ(subscriberRuns_, c.released ? 1 : 0);
  if (c.warning != nullptr) {
    EXPECT_TRUE(log_.Contains(c.warning, Engine::LogLevel::Warning)) << c.warning;
  }
  // This line marks the release made right after the update, so it must be absent when the update
  // failed or ads were not yet allowed.
  EXPECT_EQ(log_.Contains("Consent Check 2"), c.canRequestAdsAfterUpdate && !c.infoError);

  // Another call, as a second path would make: it releases only when the flow did not.
  manager_->InitAdManager();
  host_.Frame();
  EXPECT_TRUE(Released());
  EXPECT_EQ(initAdManagerRuns_, 1);
  EXPECT_EQ(subscriberRuns_, 1);
}

// The rows show the rule: an error from the update or the form releases even though ads are not
// allowed, while a form closed without error releases only if ads may then be requested. With
// formClosedWithoutAds the second answer is false, so nothing runs until the test's own
// InitAdManager call. The names become test name suffixes, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, FenraGdprManagerReleaseTest,
    ::testing::Values(ReleaseCase{"updateFailed", "offline", false, std::nullopt, false, true, "offline"},
                      ReleaseCase{"adsAllowedRightAfterTheUpdate", std::nullopt, true, std::nullopt, true, true,
                                  "Consent Check 2"},
                      ReleaseCase{"adsAllowedThenTheFormCloses", std::nullopt, true, "", true, true, "Consent Check"},
                      ReleaseCase{"formClosedWithAnError", std::nullopt, false, "form failed", false, true,
                                  "form failed"},
                      ReleaseCase{"formClosedWithAds", std::nullopt, false, "", true, true, "Consent Check"},
                      ReleaseCase{"formClosedWithoutAds", std::nullopt, false, "", false, false, nullptr},
                      ReleaseCase{"formNeverCloses", std::nullopt, false, std::nullopt, false, false, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FenraGdprManagerTest, SubscribersRunOnTheMainThreadInSubscriptionOrder) {
  std::vector<int> order;
  // These join the fixture's subscriber, which was added earlier and records its thread, not a
  // number, so `order` holds just these three.
  for (int i = 1; i <= 3; ++i) manager_->SubscribeOnInitialize([&order, i] { order.push_back(i); });
  manager_->Init();
  sdk_.SetCanRequestAds(true);
  ASSERT_TRUE(sdk_.CompleteInfoUpdate());
  EXPECT_TRUE(order.empty());
  host_.Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(threads_.size(), 2u) << "_initAdManager and the fixture's subscriber";
  for (const auto& thread : threads_) EXPECT_EQ(thread, std::this_thread::get_id());
  // The completions must have come from other threads; otherwise the main-thread check above would
  // prove no handover.
  for (const auto& thread : sdk_.CompletionThreads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(FenraGdprManagerTest, ASubscriberAddedAfterTheReleaseRunsAtOnce) {
  manager_->InitAdManager();
  host_.Frame();
  int runs = 0;
  // After the release there is nothing left to wait for, so the callback runs inside the call,
  // before any frame. The later frame checks that it was not queued as well.
  manager_->SubscribeOnInitialize([&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  host_.Frame();
  EXPECT_EQ(runs, 1);
}

TEST_F(FenraGdprManagerTest, ReleasesOnceWhenThreadsCallTogether) {
  constexpr int kRounds = 50;
  constexpr int kThreads = 4;
  for (int round = 0; round < kRounds; ++round) {
    // A manager releases once in its life, so each round needs a new one.
    auto* manager = host_->CreateNode("Manager")->AddComponent<FenraGdprManager>();
    // A plain int is enough: the callback is expected to run in the frame below, on this thread,
    // after the workers have been joined.
    int runs = 0;
    manager->_initAdManager = [&runs] { ++runs; };
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&start, manager] {
        // The latch holds each thread until all four have arrived, so the calls overlap as closely
        // as possible. Both it and `runs` are captured by reference and must outlive the threads,
        // which the join ensures.
        start.arrive_and_wait();
        manager->InitAdManager();
      });
    }
    for (auto& thread : threads) thread.join();
    host_.Frame();
    ASSERT_EQ(runs, 1) << "round " << round;
    Engine::Destroy(manager->GetNode());
  }
}

// The region counts only when the status is NotRequired: a saved 1 then gives Custom and a 0 gives
// None. Obtained is Default whatever the region, and Required or Unknown gives None even with a
// saved 1. Only NotRequired with no saved region starts a lookup, and the answer is None
// meanwhile.
TEST_F(FenraGdprManagerTest, GdprTypeFollowsTheStatusAndTheRegion) {
  const struct {
    ConsentStatus status;
    std::optional<int> savedRegion;  // none: not looked up yet
    FenraGdprType expected;
    bool looksUp;
  } cases[] = {
      {ConsentStatus::Obtained, std::nullopt, FenraGdprType::Default, false},
      {ConsentStatus::Obtained, 1, FenraGdprType::Default, false},
      {ConsentStatus::NotRequired, 1, FenraGdprType::Custom, false},
      {ConsentStatus::NotRequired, 0, FenraGdprType::None, false},
      {ConsentStatus::NotRequired, std::nullopt, FenraGdprType::None, true},
      {ConsentStatus::Required, 1, FenraGdprType::None, false},
      {ConsentStatus::Unknown, 1, FenraGdprType::None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Platform::ToString(c.status)) + " region " +
                 (c.savedRegion ? std::to_string(*c.savedRegion) : "unknown"));
    // A new lookup double for each case, so its count starts at zero.
    TestSupport::FakeRegionLookup lookup;
    // Drops the region remembered from the case before; otherwise the value saved below might not
    // be read.
    FenraGdprUtilities::ForgetForRun();
    if (c.savedRegion) {
      prefs_.SetInt(FenraGdprUtilities::IsCustomGdprRegionKey, *c.savedRegion);
    } else {
      prefs_.DeleteKey(FenraGdprUtilities::IsCustomGdprRegionKey);
    }
    sdk_.SetStatus(c.status);
    EXPECT_EQ(FenraGdprManager::GdprType(), c.expected);
    EXPECT_EQ(lookup.Lookups(), c.looksUp ? 1 : 0);
    // Done while this case's lookup double still exists, since the unknown region leaves a request
    // unanswered.
    FenraGdprUtilities::ForgetForRun();
  }
}

TEST_F(FenraGdprManagerTest, GdprTypeIsNoneWithoutAConsentSdk) {
  Platform::ConsentSdk* fake = Platform::ConsentSdk::SetCurrent(nullptr);
  // Kept in a local so that the double is back in place before the check can fail.
  const FenraGdprType type = FenraGdprManager::GdprType();
  Platform::ConsentSdk::SetCurrent(fake);
  EXPECT_EQ(type, FenraGdprType::None);
}

TEST_F(FenraGdprManagerTest, DoNotSellReadsOnceAndWritesOnlyAChange) {
  const std::string key(FenraGdprManager::DO_NOT_SELL_KEY);
  // Pins the literal key: with another one, choices already saved on devices would no longer be
  // found.
  EXPECT_EQ(key, "com.fenragdpr.doNotSell");
  const struct {
    const char* name;
    // At most one of the two saved forms is set in a case. Only the number 1 reads as true; 2 does
    // not, and neither does the text "1".
    std::optional<int> savedInt;
    std::optional<std::string> savedText;
    bool read;
  } cases[] = {
      {"absent", std::nullopt, std::nullopt, false},
      {"chosen", 1, std::nullopt, true},
      {"cleared", 0, std::nullopt, false},
      {"anotherNumber", 2, std::nullopt, false},
      {"unreadable", std::nullopt, "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the cache would answer for the previous case and the stored value would not be
    // read.
    FenraGdprManager::ForgetDoNotSell();
    prefs_.DeleteKey(key);
    if (c.savedInt) prefs_.SetInt(key, *c.savedInt);
    if (c.savedText) prefs_.SetString(key, *c.savedText);
    // This read also fills the cache, so the marker written next goes unnoticed by the manager.
    // For "chosen" the read gives true, setting true leaves the 7, and setting false stores 0.
    EXPECT_EQ(FenraGdprManager::IsDoNotSell(), c.read);
    // The same value again writes nothing: a marker under the key stays.
    prefs_.SetInt(key, 7);
    FenraGdprManager::SetIsDoNotSell(c.read);
    EXPECT_EQ(prefs_.GetInt(key, -1), 7);
    // A change is written as 1 or 0, and read back from the cache.
    FenraGdprManager::SetIsDoNotSell(!c.read);
    EXPECT_EQ(prefs_.GetInt(key, -1), c.read ? 0 : 1);
    EXPECT_EQ(FenraGdprManager::IsDoNotSell(), !c.read);
  }
}

TEST_F(FenraGdprManagerTest, AFirstWriteOfAFreshInstallWritesEvenFalse) {
  const std::string key(FenraGdprManager::DO_NOT_SELL_KEY);
  // No read comes first, unlike in the test above, so there is no cached false to compare with.
  // The cache is empty because the fixture's teardown forgets it. The default of -1 below tells a
  // stored 0 from a missing key.
  FenraGdprManager::SetIsDoNotSell(false);
  EXPECT_TRUE(prefs_.HasKey(key)) << "nothing was cached yet, so the write is a change";
  EXPECT_EQ(prefs_.GetInt(key, -1), 0);
}

TEST_F(FenraGdprManagerTest, PrivacyOptionsFormLoadsTheFormFirstWhenNoneIsAvailable) {
  const struct {
    const char* name;
    bool available;
    // The load's answer, when the form is loaded first.
    bool loaded;
    Error loadError;
    // The show's answer.
    Error showError;
    std::vector<Request> requests;
    const char* loggedError;
  } cases[] = {
      {"available", true, false, std::nullopt, std::nullopt, {Request::ShowPrivacyOptionsForm}, nullptr},
      {"availableShowFails", true, false, std::nullopt, "no activity", {Request::ShowPrivacyOptionsForm},
       "Show privacy options form with error: no activity"},
      {"loaded", false, true, std::nullopt, std::nullopt, {Request::LoadConsentForm, Request::ShowPrivacyOptionsForm},
       nullptr},
      {"loadFails", false, false, "no fill", std::nullopt, {Request::LoadConsentForm},
       "Loading consent form with error: no fill"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The double and the log are new in each case, so requests and errors from one row cannot be
    // counted in the next.
    TestSupport::FakeConsentSdk sdk;
    TestSupport::CaptureLog log;
    sdk.SetFormAvailable(c.available);
    FenraGdprManager::ShowPrivacyOptionsForm();
    // Only an unavailable form is loaded first. The load's completion is handed to the main
    // thread, so the show request is added by the frame, not by the completion.
    if (!c.available) {
      ASSERT_TRUE(sdk.CompleteLoadConsentForm(c.loaded, c.loadError));
      EXPECT_EQ(sdk.Requests().size(), 1u) << "the form shows from the main thread";
      host_.Frame();
    }
    EXPECT_EQ(sdk.Requests(), c.requests);
    // In loadFails no show was ever requested, so there may be nothing to complete and the frame
    // is skipped.
    if (sdk.CompletePrivacyOptionsForm(c.showError)) host_.Frame();
    if (c.loggedError != nullptr) {
      EXPECT_EQ(log.Errors(), std::vector<std::string>{c.loggedError});
    } else {
      EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    }
  }
}

TEST_F(FenraGdprManagerTest, TheCustomPanelOpensAndClosesOnlyWhenThereIsOne) {
  FenraGdprManager::OpenCustomGdpr();  // none yet: nothing happens
  Engine::Node* panelNode = host_->CreateNode("CustomGdpr");
  // Starts the panel closed, so that the active state checked below can come only from
  // OpenCustomGdpr.
  panelNode->SetActive(false);
  manager_->customGdpr = panelNode->AddComponent<CustomGdpr>();
  FenraGdprManager::OpenCustomGdpr();
  EXPECT_TRUE(panelNode->ActiveSelf());
  FenraGdprManager::CloseCustomGdpr();
  EXPECT_FALSE(panelNode->ActiveSelf());
}

// The manager over the simulated SDK whose consent form is required, drawn on the host's nodes:
// the player's answer decides the release.
TEST(FenraGdprManagerSimulatedFormTest, AcceptingTheFormReleasesAndClosingItDoesNot) {
  const struct {
    const char* button;
    bool released;
  } cases[] = {{"ConsentForm/Panel/AcceptButton", true}, {"ConsentForm/Panel/CloseButton", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case builds its own host, form and SDK, in that order, so the SDK is destroyed before
    // the form it shows and the form before the host that holds its nodes.
    TestSupport::TestHost host;
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    Platform::NodeConsentForm form(host.Get());
    Platform::SimulatedConsentSdk sdk(Platform::SimulatedConsentSdk::Options{
        Platform::SimulatedConsentSdk::Outcome::Required, 0});
    sdk.SetFormScreen(&form);
    Platform::ConsentSdk* previous = Platform::ConsentSdk::SetCurrent(&sdk);
    // Frames until the condition holds, giving the SDK's thread real time to answer.
    auto runUntil = [&host](const std::function<bool()>& condition) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!condition() && std::chrono::steady_clock::now() < giveUp) {
        host.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return condition();
    };

    FenraGdprManager* manager = FenraGdprManager::Instance();
    manager->Init();
    ASSERT_TRUE(runUntil([&form] { return form.FormNode(Platform::NodeConsentForm::Form::Consent) != nullptr; }));
    EXPECT_FALSE(manager->isInitAdManagerCalled) << "the form is open";
    Engine::Node* button = host->Find(c.button);
    ASSERT_NE(button, nullptr);
    // Goes through the event system at the button's centre, as a player's tap would, so layout and
    // hit testing take part too.
    host->Events().Tap(button->GetComponent<Engine::UI::RectTransform>()->WorldRect().Center());
    const Platform::ConsentStatus answered =
        c.released ? Platform::ConsentStatus::Obtained : Platform::ConsentStatus::Required;
    // Checked with no frame in between: the tap itself settles the status. Closing the form leaves
    // it Required.
    EXPECT_EQ(sdk.ConsentStatus(), answered);
    // The form's completion comes on the SDK's thread, then reaches the main thread; a later
    // request's completion, handed over the same way, comes after it.
    bool after = false;
    sdk.LoadConsentForm([&after](bool, Error) {
      FenraStudio::FenraLibs::Utilities::ThreadDispatcher::AddAction([&after] { after = true; });
    });
    ASSERT_TRUE(runUntil([&after] { return after; }));
    EXPECT_EQ(manager->isInitAdManagerCalled, c.released);
    EXPECT_EQ(sdk.CanRequestAds(), c.released);

    // The global pointer and the form link are undone while `sdk` and `form` are still in scope,
    // as both are locals of this case.
    Platform::ConsentSdk::SetCurrent(previous);
    sdk.SetFormScreen(nullptr);
  }
}

}  // namespace
