/*
 * Drives RemoteConfigManager through its display gates, its start-up sequence and its handling of
 * remote values, using fakes in place of the platform. Each test gets a new fixture with its own
 * preference store, manager and database node, and chooses the next main level through a level
 * group it controls. Start-up tests script the service, run InitializeService to its end and then
 * compare the manager's public fields with the built-in defaults or the remote values. The
 * expected order of service calls is dependency check, registration of defaults, fetch,
 * activation, and the captured log shows which values were refused or missing.
 */
#include "game/core/remote_config_manager.h"

#include "engine/node.h"
#include "engine/prefs_store.h"
#include "game/core/prefs_helper.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/data/level_data_group.h"
#include "platform/device.h"
#include "platform/remote_config_service.h"
#include "tests/support/capture_log.h"
#include "tests/support/fake_device.h"
#include "tests/support/fake_remote_config.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Fenra::RemoteConfigManager;
using Fenra::Classes::LevelData;
using Value = Platform::RemoteConfigService::Value;
using Mode = Enums::GameMode::GameMode;

// A service for the failure paths the shared double does not script: calls that throw and a
// registration that fails. Completes every call at once.
class StubbornRemoteConfig final : public Platform::RemoteConfigService {
 public:
  // Decides whether CheckDependencies throws before it calls its completion, so the manager gets
  // an exception and no answer at all.
  bool throwOnCheck = false;
  bool throwOnFetch = false;
  bool defaultsOk = true;
  // Counts attempts, including those that throw, because Fetch raises it before looking at
  // throwOnFetch.
  int fetchCalls = 0;
  std::map<std::string, Value> remote;

  void CheckDependencies(Completion done) override {
    if (throwOnCheck) throw std::runtime_error("check exploded");
    done(true);
  }
  void SetDefaults(std::map<std::string, Value> defaults, Completion done) override {
    // The defaults are stored even when the registration reports failure through defaultsOk, so
    // GetValue can still answer from them.
    defaults_ = std::move(defaults);
    done(defaultsOk);
  }
  void Fetch(int /*cacheSeconds*/, Completion done) override {
    ++fetchCalls;
    if (throwOnFetch) throw std::runtime_error("fetch exploded");
    done(true);
  }
  // Worked out from the current flag and not from a stored result: it is true once Fetch has been
  // called while throwOnFetch is off.
  bool LastFetchSucceeded() const override { return fetchCalls > 0 && !throwOnFetch; }
  void Activate(Completion done) override { done(true); }
  // A remote value wins over a registered default, and a key in neither map gives nullopt. Remote
  // values are readable here even before a fetch or an activation, so a test expecting them not to
  // arrive relies on the manager not copying them.
  std::optional<Value> GetValue(const std::string& key) const override {
    if (const auto it = remote.find(key); it != remote.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
  }

 private:
  std::map<std::string, Value> defaults_;
};

// A level group whose next level is whatever the test puts in the field, null included, so a gate
// can be tried at a level without playing up to it.
class ChosenNextLevel final : public Fenra::GameMode::LevelDataGroup {
 public:
  std::shared_ptr<LevelData> next;
  std::shared_ptr<LevelData> NextLevel() override { return next; }
};

// Owns the whole environment of one test. The members are destroyed in reverse order of
// declaration, so the host and its nodes outlive the store, the device and the service, while the
// log goes last.
class RemoteConfigManagerTest : public ::testing::Test {
 protected:
  RemoteConfigManagerTest() {
    // The test's own store has to be current before anything below touches preferences. The
    // previous one is kept so that the destructor can put it back.
    previousStore_ = Engine::PrefsStore::SetCurrent(&store_);
    // The wallet is reached through static calls, so what one test loaded would still be there in
    // the next. It is unloaded here and again in the destructor.
    Fenra::Database::Wallet::Wallet::Unload();
    manager_ = host_->CreateNode("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    Engine::Node* store = host_->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    main_ = store->AddChild("Main")->AddComponent<ChosenNextLevel>();
    main_->gameMode = Mode::Main;
    SetNextMainLevel(0);
  }
  ~RemoteConfigManagerTest() override {
    Fenra::Database::Wallet::Wallet::Unload();
    // Runs in the destructor body, before the members are destroyed, so the current store never
    // points at a dead store_.
    Engine::PrefsStore::SetCurrent(previousStore_);
  }

  void SetNextMainLevel(int index) {
    // Makes a new level object on each call instead of changing the old one. It needs main_, so
    // the constructor calls it last.
    main_->next = std::make_shared<LevelData>();
    main_->next->levelIndex = index;
  }

  // Runs start-up to the end: the task and every step it left behind.
  void StartUp() {
    Engine::Task<void> task = manager_->InitializeService();
    // Waits at most 5.0 for the task. A failed ASSERT leaves only this helper, so the calling test
    // carries on with its own checks.
    ASSERT_TRUE(host_->RunUntil([&task] { return task.IsCompleted(); }, 5.0));
    EXPECT_FALSE(task.IsFaulted());
    // The task completes as soon as the dependency check has answered, while registration, fetch
    // and activation continue in later frames. Without these extra frames the fields would be read
    // before the remote values are in.
    host_.Frames(3);
  }

  // Puts non-default values into a few fields, to see what start-up assigns.
  void Scramble() {
    // None of these equals the value ExpectBuiltInDefaults looks for, for example 1 against 300. A
    // start-up that assigned nothing would therefore fail that check instead of passing by luck.
    manager_->TicketRefillTime = 1;
    manager_->InterstitialCap = 2;
    manager_->Delete_Booster_Price = "1,1,1";
    manager_->FastFameLevel = 3;
    manager_->rfpStartTime = Engine::DateTime::Clamped(2000, 5, 5);
  }
  void ExpectBuiltInDefaults() {
    EXPECT_EQ(manager_->TicketRefillTime, 300);
    EXPECT_EQ(manager_->InterstitialCap, 60);
    EXPECT_EQ(manager_->Delete_Booster_Price, "20,100,180");
    EXPECT_EQ(manager_->FastFameLevel, 10);
    EXPECT_EQ(manager_->rfpStartTime, Engine::DateTime::Clamped(2024, 1, 1));
  }

  TestSupport::CaptureLog log_;
  TestSupport::TestHost host_;
  Engine::PrefsStore store_;
  TestSupport::FakeDevice device_;
  TestSupport::FakeRemoteConfig service_;
  Engine::PrefsStore* previousStore_ = nullptr;
  RemoteConfigManager* manager_ = nullptr;
  ChosenNextLevel* main_ = nullptr;
};

// ---- Gates ----

TEST_F(RemoteConfigManagerTest, AppearGatesShowAtTheAppearLevelAndEveryFrequencyLevelsAfter) {
  // One row sets both pairs of appear and frequency fields, so the two gates are held to the same
  // rule. With 7/7 the gate opens at 7, 14 and 21. With 7/0 it opens at 7 alone, so zero must not
  // be used as a divisor. With 7/-7 it opens at 7 and 14, since 14 - 7 = 7 leaves no remainder
  // when divided by -7.
  struct Case {
    int appear;
    int frequency;
    int next;
    bool expected;
  };
  const Case cases[] = {
      {7, 7, 6, false}, {7, 7, 7, true},   {7, 7, 8, false},  {7, 7, 10, false}, {7, 7, 13, false},
      {7, 7, 14, true}, {7, 7, 21, true},  {7, 0, 6, false},  {7, 0, 7, true},   {7, 0, 8, false},
      {7, 0, 14, false}, {7, -7, 6, false}, {7, -7, 7, true}, {7, -7, 13, false}, {7, -7, 14, true},
  };
  for (const Case& c : cases) {
    SetNextMainLevel(c.next);
    manager_->RemoveAddAppear_level = c.appear;
    manager_->RemoveAddAppearFrequency_level = c.frequency;
    manager_->SpecialAvatarAppear_level = c.appear;
    manager_->SpecialAvatarAppearFrequency_level = c.frequency;
    EXPECT_EQ(manager_->CanShowRemoveAds(), c.expected) << c.appear << "/" << c.frequency << " at " << c.next;
    EXPECT_EQ(manager_->CanShowSpecialAvatar(), c.expected) << c.appear << "/" << c.frequency << " at " << c.next;
  }
}

TEST_F(RemoteConfigManagerTest, SpecialAvatarGateWithTheDefaults) {
  // The cases fit a first level of 10 and a step of 5: 15 - 10 = 5 and 20 - 10 = 10 are multiples
  // of 5, while 12 - 10 = 2 and 21 - 10 = 11 are not. Level 9 comes before the first appearance.
  const std::map<int, bool> cases = {{9, false}, {10, true}, {12, false}, {15, true}, {20, true}, {21, false}};
  for (const auto& [next, expected] : cases) {
    SetNextMainLevel(next);
    EXPECT_EQ(manager_->CanShowSpecialAvatar(), expected) << next;
  }
}

TEST_F(RemoteConfigManagerTest, RateGateWithTheDefaultsOpensAtItsThreeLevelsOnly) {
  // Sweeps all levels from 0 to 30, so a gate that also opened between or after 4, 15 and 25
  // within that span would be caught, which checking the three levels alone would miss.
  for (int next = 0; next <= 30; ++next) {
    SetNextMainLevel(next);
    EXPECT_EQ(manager_->CanShowRate(), next == 4 || next == 15 || next == 25) << next;
  }
}

TEST_F(RemoteConfigManagerTest, BannerGateNeedsTheStartLevelAndNoRemoveAdsItem) {
  namespace Items = Fenra::Extensions::Database::ExtensionMethods;
  SetNextMainLevel(0);
  EXPECT_TRUE(manager_->CanShowBanner());
  // The counts 1, 2 and 0 are tried on purpose: one item closes the gate but two leave it open.
  // Changing the condition to any count above zero would fail on the second step.
  Items::SetCount(ItemType::RemoveAds, 1);
  EXPECT_FALSE(manager_->CanShowBanner());
  Items::SetCount(ItemType::RemoveAds, 2);
  EXPECT_TRUE(manager_->CanShowBanner());
  // The item count goes back to zero first, so that the start level is the only thing left that
  // can close the gate in the checks below.
  Items::SetCount(ItemType::RemoveAds, 0);
  manager_->BannerStartLevel = 3;
  SetNextMainLevel(2);
  EXPECT_FALSE(manager_->CanShowBanner());
  SetNextMainLevel(3);
  EXPECT_TRUE(manager_->CanShowBanner());
}

// Pins that asking this gate has a side effect: a true answer stores the current play time as the
// last show, and a false answer leaves the stored time alone. A caller that asks twice without
// play time passing gets false the second time.
TEST_F(RemoteConfigManagerTest, InterstitialGateBooksThePlayTimeOfEachShow) {
  SetNextMainLevel(5);
  struct Step {
    int playTime;
    bool expected;
    int lastAfter;
  };
  // The cap is at its default of 60. The first show at 10 is allowed although less than 60 has
  // been played. After that 69 - 10 = 59 is too early and 70 - 10 = 60 is enough, so the bound is
  // inclusive. The show at 70 moves the base, which makes 129 too early and 130 open.
  const Step steps[] = {{10, true, 10}, {50, false, 10}, {69, false, 10}, {70, true, 70}, {129, false, 70}, {130, true, 130}};
  for (const Step& s : steps) {
    Fenra::PrefsHelper::SetPlayTime(s.playTime);
    EXPECT_EQ(manager_->CanShowInterstitial(), s.expected) << s.playTime;
    EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), s.lastAfter) << s.playTime;
  }
}

TEST_F(RemoteConfigManagerTest, InterstitialGateIsClosedOfflineAndBeforeItsStartLevelWithoutBooking) {
  // A play time of 100 is well past the cap of 60, so the cap cannot be what closes the gate in
  // the three attempts below.
  Fenra::PrefsHelper::SetPlayTime(100);
  SetNextMainLevel(4);
  EXPECT_FALSE(manager_->CanShowInterstitial());
  SetNextMainLevel(5);
  // At level 5 with 100 played the gate would open, so from here on reachability alone decides.
  // Having no device installed at all must count as offline too.
  device_.SetReachable(false);
  EXPECT_FALSE(manager_->CanShowInterstitial());
  Platform::Device::SetCurrent(nullptr);
  EXPECT_FALSE(manager_->CanShowInterstitial());
  // Zero means that none of the refused attempts was booked. Booking one would delay the next real
  // show by a whole cap.
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 0);
}

TEST_F(RemoteConfigManagerTest, GatesAreClosedAndLoggedWithoutANextLevel) {
  main_->next = nullptr;
  Fenra::PrefsHelper::SetPlayTime(100);
  EXPECT_FALSE(manager_->CanShowBanner());
  EXPECT_FALSE(manager_->CanShowRemoveAds());
  EXPECT_FALSE(manager_->CanShowSpecialAvatar());
  EXPECT_FALSE(manager_->CanShowInterstitial());
  EXPECT_FALSE(manager_->CanShowRate());
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 0);
  // Each of the five gates should log at least one error. The check is a lower bound because a
  // gate may log more than once on its way to the answer.
  EXPECT_GE(log_.CountErrors(), 5);
}

// ---- Start-up ----

using Calls = std::vector<std::string>;

TEST_F(RemoteConfigManagerTest, RegistersTheDefaultsOfEveryRegisteredKeyOnly) {
  StartUp();
  const auto registered = service_.Defaults();
  // The count guards against keys added or dropped by accident, so a newly registered key means
  // raising it here. Numbers are registered as doubles, while prices, rewards and dates are texts.
  EXPECT_EQ(registered.size(), 43u);
  EXPECT_EQ(registered.at("TicketInitialMax"), Value(5.0));
  EXPECT_EQ(registered.at("Double_Booster_Appear"), Value(8.0));
  EXPECT_EQ(registered.at("Double_Booster_Price"), Value(std::string("50,250,450")));
  EXPECT_EQ(registered.at("rfpRewards"), Value(std::string("200/250|100/150|50/50|0/0|0/0")));
  EXPECT_EQ(registered.at("rfpStartTime"), Value(std::string("2024/1/1")));
  EXPECT_EQ(registered.at("rfpEndTime"), Value(std::string("2025/1/1")));
  EXPECT_EQ(registered.at("resumeAdEnabled"), Value(false));
  EXPECT_EQ(registered.at("ios_resumeAdEnabled"), Value(false));
  EXPECT_EQ(registered.at("resumeAdShowCap"), Value(60.0));
  EXPECT_EQ(registered.at("ios_resumeAdShowCap"), Value(60.0));
  // These three are read from the service without a registered default. When the remote lacks them
  // there is no value at all, which is the case the missing-key test below relies on.
  for (const char* direct : {"VipAvatarOrder", "FastFameLevel", "ZazirAvEziLevel"}) {
    EXPECT_FALSE(registered.contains(direct)) << direct;
  }
  EXPECT_EQ(manager_->defaults, registered);
  EXPECT_EQ(service_.Calls(), (Calls{"CheckDependencies", "SetDefaults", "Fetch", "Activate"}));
  // One element means one fetch, and its cache time has to be 0.
  EXPECT_EQ(service_.FetchCacheSeconds(), std::vector<int>{0});
}

TEST_F(RemoteConfigManagerTest, NoServiceInstalledKeepsTheBuiltInDefaultsAndLogs) {
  Platform::RemoteConfigService::SetCurrent(nullptr);
  // Start-up has to write the defaults over these values even though there is no service to ask.
  // It must also set the completed flag, or whoever waits for it would wait forever.
  Scramble();
  StartUp();
  ExpectBuiltInDefaults();
  EXPECT_TRUE(log_.Contains("failed to start", Engine::LogLevel::Error));
  EXPECT_TRUE(manager_->InitializeCompleted());
}

TEST_F(RemoteConfigManagerTest, UnavailableServiceLogsAnErrorKeepsTheDefaultsAndFetchesNothing) {
  service_.SetDependenciesAvailable(false);
  service_.SetRemoteValues({{"TicketRefillTime", 5.0}});
  int raised = 0;
  Engine::Subscription subscription = manager_->onInitialize.Subscribe([&raised] { ++raised; });
  Scramble();
  StartUp();
  ExpectBuiltInDefaults();
  EXPECT_TRUE(log_.Contains("the remote configuration service failed to start", Engine::LogLevel::Error));
  // The sequence stops after the check: nothing is registered or fetched, so the remote 5.0 cannot
  // get in, and onInitialize is not raised.
  EXPECT_EQ(service_.Calls(), Calls{"CheckDependencies"});
  EXPECT_EQ(raised, 0);
}

TEST_F(RemoteConfigManagerTest, FailedFetchKeepsTheDefaults) {
  service_.SetFetchSucceeds(false);
  service_.SetRemoteValues({{"TicketRefillTime", 5.0}, {"InterstitialCap", 9.0}});
  int raised = 0;
  Engine::Subscription subscription = manager_->onInitialize.Subscribe([&raised] { ++raised; });
  Scramble();
  StartUp();
  ExpectBuiltInDefaults();
  // Unlike an unavailable service, a failed fetch still raises onInitialize once. It is also not
  // logged as an error, and activation is skipped.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(service_.Calls(), (Calls{"CheckDependencies", "SetDefaults", "Fetch"}));
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(RemoteConfigManagerTest, FailedRegistrationStillFetches) {
  StubbornRemoteConfig stubborn;
  stubborn.defaultsOk = false;
  stubborn.remote = {{"TicketRefillTime", 90.0}};
  Platform::RemoteConfigService::SetCurrent(&stubborn);
  StartUp();
  EXPECT_EQ(stubborn.fetchCalls, 1);
  // The refused registration does not end the sequence: the fetch runs and the remote 90 replaces
  // the default 300.
  EXPECT_EQ(manager_->TicketRefillTime, 90);
  // The stub is a local and dies at the end of this test, so the current service is set back to
  // the fixture's before the pointer goes stale.
  Platform::RemoteConfigService::SetCurrent(&service_);
}

TEST_F(RemoteConfigManagerTest, SuccessfulFetchCopiesTheRemoteValuesIntoTheFields) {
  // Mixes the accepted forms. 7.9 becomes 7 and -0.9 becomes 0, because fractions are cut towards
  // zero. InitialCoin arrives as the text "250" and still gives a number. Dates come with three
  // parts or with six, the last three being hour, minute and second.
  service_.SetRemoteValues({
      {"TicketRefillTime", 7.9},
      {"InterstitialCap", -0.9},
      {"InitialCoin", std::string("250")},
      {"Double_Booster_Appear", 12.0},
      {"Delete_Booster_Price", std::string("1,2,3")},
      {"rfpRewards", std::string("1/2|3/4|5/6|7/8|9/10")},
      {"VipAvatarOrder", std::string("6,5,4")},
      {"FastFameLevel", 4.0},
      {"ZazirAvEziLevel", 6.0},
      {"rfpStartTime", std::string("2024/6/15")},
      {"rfpEndTime", std::string("2025/3/1/12/30/0")},
      {"resumeAdEnabled", true},
      {"resumeAdShowCap", 30.0},
      {"ios_resumeAdShowCap", 99.0},
  });
  StartUp();
  EXPECT_EQ(manager_->TicketRefillTime, 7);
  EXPECT_EQ(manager_->InterstitialCap, 0);
  EXPECT_EQ(manager_->InitialCoin, 250);
  EXPECT_EQ(manager_->Double_Booster_Appear, 12);
  EXPECT_EQ(manager_->Delete_Booster_Price, "1,2,3");
  EXPECT_EQ(manager_->rfpRewards, "1/2|3/4|5/6|7/8|9/10");
  EXPECT_EQ(manager_->VipAvatarOrder, "6,5,4");
  EXPECT_EQ(manager_->FastFameLevel, 4);
  EXPECT_EQ(manager_->ZazirAvEziLevel, 6);
  EXPECT_EQ(manager_->rfpStartTime, Engine::DateTime::Clamped(2024, 6, 15));
  EXPECT_EQ(manager_->rfpEndTime, Engine::DateTime::Clamped(2025, 3, 1, 12, 30, 0));
  EXPECT_TRUE(manager_->resumeAdEnabled);
  // The remote sends 30 under the plain key and 99 under the ios_ one, so this shows which of the
  // two is read here.
  EXPECT_EQ(manager_->resumeAdShowCap, 30);
  // Keys without a remote value read their registered defaults.
  EXPECT_EQ(manager_->TicketInitialMax, 5);
  EXPECT_EQ(manager_->FiftyFifty_Booster_Price, "40,200,360");
  // No errors are possible here only because the remote supplies the three unregistered keys too.
  // Leaving one out of the list above would log an error for it.
  EXPECT_EQ(log_.CountErrors(), 0);
}

TEST_F(RemoteConfigManagerTest, ResumeFieldsKeepTheirConfiguredValuesUntilRemoteValuesArrive) {
  // These differ from the registered defaults of false and 60. Start-up assigns defaults to other
  // fields before fetching, but it must leave these two as configured, so a failed fetch ends with
  // true and 5.
  manager_->resumeAdEnabled = true;
  manager_->resumeAdShowCap = 5;
  service_.SetFetchSucceeds(false);
  StartUp();
  EXPECT_TRUE(manager_->resumeAdEnabled);
  EXPECT_EQ(manager_->resumeAdShowCap, 5);
}

TEST_F(RemoteConfigManagerTest, TaskCompletesWhenTheCheckAnswersBeforeAnyRemoteValueArrives) {
  // In this mode each service call stays open until CompleteNext answers it, so the test can stop
  // between two steps and look at the state.
  service_.SetMode(TestSupport::FakeRemoteConfig::Mode::Deferred);
  service_.SetRemoteValues({{"TicketRefillTime", 120.0}});
  Engine::Task<void> task = manager_->InitializeService();
  host_.Frames(5);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_FALSE(manager_->InitializeCompleted());

  ASSERT_TRUE(service_.CompleteNext());  // the dependency check answers
  host_.Frame();
  EXPECT_TRUE(task.IsCompleted());
  // The finished task promises no remote values: the field still has its default of 300 while
  // three calls are yet to be answered.
  EXPECT_EQ(manager_->TicketRefillTime, 300);

  // Registration, fetch and activation answer in turn; each goes on in a later frame.
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(service_.CompleteNext()) << step;
    host_.Frame();
  }
  EXPECT_EQ(manager_->TicketRefillTime, 120);
}

TEST_F(RemoteConfigManagerTest, CompletionsFromAWorkerThreadOnlySetTheFlagAndPostTheRest) {
  // The deferred mode lets the test pick the thread on which each answer arrives. The manager's
  // follow-up work must then wait for a frame of the host.
  service_.SetMode(TestSupport::FakeRemoteConfig::Mode::Deferred);
  service_.SetRemoteValues({{"TicketRefillTime", 7.9}, {"rfpEndTime", std::string("2026/2/2")}});
  Engine::Task<void> task = manager_->InitializeService();
  const auto completeOnWorker = [this] {
    bool completed = false;
    std::thread worker([this, &completed] { completed = service_.CompleteNext(); });
    // Joining makes the plain bool readable here without a lock, and it also ensures that the
    // worker's part is over before the checks that follow.
    worker.join();
    return completed;
  };

  ASSERT_TRUE(completeOnWorker());
  // The flag is set, but nothing more happened on the worker.
  EXPECT_TRUE(manager_->InitializeCompleted());
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(service_.Calls(), Calls{"CheckDependencies"});
  host_.Frame();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(service_.Calls(), (Calls{"CheckDependencies", "SetDefaults"}));

  ASSERT_TRUE(completeOnWorker());  // registration
  // Still two calls: the answer alone does not start the fetch, the frame after it does. The same
  // pattern repeats for activation.
  EXPECT_EQ(service_.Calls().size(), 2u);
  host_.Frame();
  ASSERT_TRUE(completeOnWorker());  // fetch
  EXPECT_EQ(service_.Calls().size(), 3u);
  host_.Frame();
  ASSERT_TRUE(completeOnWorker());  // activation
  // Activation has been answered, but the fields are written on the host's frame, so the old 300
  // must still be there.
  EXPECT_EQ(manager_->TicketRefillTime, 300);
  host_.Frame();
  EXPECT_EQ(manager_->TicketRefillTime, 7);
  EXPECT_EQ(manager_->rfpEndTime, Engine::DateTime::Clamped(2026, 2, 2));
  EXPECT_EQ(service_.Calls(), (Calls{"CheckDependencies", "SetDefaults", "Fetch", "Activate"}));
}

TEST_F(RemoteConfigManagerTest, ManagerDestroyedBeforeTheCheckAnswersIsNeverTouched) {
  service_.SetMode(TestSupport::FakeRemoteConfig::Mode::Deferred);
  Engine::Task<void> task = manager_->InitializeService();
  // The check is still unanswered at this point. After the next frame the manager is gone, so its
  // late completion finds no instance to work on.
  Engine::Destroy(manager_->GetNode());
  host_.Frame();
  ASSERT_EQ(RemoteConfigManager::Instance(), nullptr);
  ASSERT_TRUE(service_.CompleteNext());
  host_.Frames(3);
  EXPECT_TRUE(task.IsCompleted());
  // The task still completes, so nobody awaiting it hangs, but no defaults are registered on
  // behalf of a manager that no longer exists.
  EXPECT_EQ(service_.Calls(), Calls{"CheckDependencies"});
}

TEST_F(RemoteConfigManagerTest, ThrowingServiceNeverFailsTheStartUp) {
  StubbornRemoteConfig stubborn;
  stubborn.throwOnCheck = true;
  Platform::RemoteConfigService::SetCurrent(&stubborn);
  // StartUp itself checks that the task finished without a fault, so the exception must have been
  // caught and turned into the log entry checked next.
  StartUp();
  EXPECT_TRUE(log_.Contains("check exploded", Engine::LogLevel::Error));

  // Starts the same manager a second time, now with a check that passes and a fetch that throws.
  // The remote 5.0 is present in the stub, yet the field must stay at 300.
  stubborn.throwOnCheck = false;
  stubborn.throwOnFetch = true;
  stubborn.remote = {{"TicketRefillTime", 5.0}};
  StartUp();
  EXPECT_TRUE(log_.Contains("fetch exploded", Engine::LogLevel::Error));
  EXPECT_EQ(manager_->TicketRefillTime, 300);
  Platform::RemoteConfigService::SetCurrent(&service_);
}

// ---- Mends of the remote values ----

TEST_F(RemoteConfigManagerTest, MissingKeyIsLoggedAndSkippedAndTheKeysAfterItStillApply) {
  // VipAvatarOrder, FastFameLevel and ZazirAvEziLevel are not registered; the remote has none of them.
  service_.SetRemoteValues({{"RemoveAddAppearFrequency_level", 9.0},
                           {"SpecialAvatarAppear_level", 11.0},
                           {"rfpLevel", 12.0},
                           {"rfpEndTime", std::string("2030/1/1")}});
  StartUp();
  EXPECT_EQ(manager_->RemoveAddAppearFrequency_level, 9);
  EXPECT_EQ(manager_->SpecialAvatarAppear_level, 11);
  EXPECT_EQ(manager_->rfpLevel, 12);
  EXPECT_EQ(manager_->rfpEndTime, Engine::DateTime::Clamped(2030, 1, 1));
  EXPECT_EQ(manager_->VipAvatarOrder, "0,1,2,3,4,5,6");
  EXPECT_EQ(manager_->FastFameLevel, 10);
  // Exactly one error for each of the three unregistered keys. Other keys without a remote value
  // fall back to their registered default and log nothing.
  EXPECT_EQ(log_.CountErrors(), 3);
  for (const char* key : {"VipAvatarOrder", "FastFameLevel", "ZazirAvEziLevel"}) {
    EXPECT_TRUE(log_.Contains(key, Engine::LogLevel::Error)) << key;
  }
}

TEST_F(RemoteConfigManagerTest, UnusableRemoteValuesKeepTheCurrentValueWithAWarning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    Value value;
    // Tells whether the field still has its default, so that one table can cover int, text and
    // bool fields.
    std::function<bool(const RemoteConfigManager&)> kept;
  };
  const auto initialMax = [](const RemoteConfigManager& m) { return m.TicketInitialMax == 5; };
  const auto refill = [](const RemoteConfigManager& m) { return m.TicketRefillTime == 300; };
  const auto price = [](const RemoteConfigManager& m) { return m.Delete_Booster_Price == "20,100,180"; };
  const auto enabled = [](const RemoteConfigManager& m) { return !m.resumeAdEnabled; };
  // 2147483648 and -2147483649 lie one step outside a 32-bit int, where converting the double
  // would be undefined, so the range has to be checked first. 0.9 is refused for TicketRefillTime
  // because it is cut to 0. A price text needs exactly three numbers, and neither a number for a
  // text nor 1.0 for a bool is converted.
  const Case cases[] = {
      {"TicketInitialMax", nan, initialMax},
      {"TicketInitialMax", inf, initialMax},
      {"TicketInitialMax", -inf, initialMax},
      {"TicketInitialMax", 2147483648.0, initialMax},
      {"TicketInitialMax", -2147483649.0, initialMax},
      {"TicketInitialMax", 3e12, initialMax},
      {"TicketInitialMax", std::string("many"), initialMax},
      {"TicketInitialMax", true, initialMax},
      {"TicketRefillTime", 0.0, refill},
      {"TicketRefillTime", 0.9, refill},
      {"TicketRefillTime", -5.0, refill},
      {"Delete_Booster_Price", std::string("20,100"), price},
      {"Delete_Booster_Price", std::string("20,100,180,5"), price},
      {"Delete_Booster_Price", std::string("a,b,c"), price},
      {"Delete_Booster_Price", std::string(""), price},
      {"Delete_Booster_Price", 20.0, price},
      {"resumeAdEnabled", 1.0, enabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::visit([](const auto& v) { return ::testing::PrintToString(v); }, c.value));
    // The log is shared by all rows, so a warning left by an earlier row with the same key would
    // otherwise satisfy the check below.
    log_.Clear();
    service_.SetRemoteValues({{c.key, c.value}, {"rfpLevel", 44.0}});
    StartUp();
    EXPECT_TRUE(c.kept(*manager_));
    EXPECT_TRUE(log_.Contains(c.key, Engine::LogLevel::Warning));
    // The keys after it still take their remote values.
    EXPECT_EQ(manager_->rfpLevel, 44);
  }
}

TEST_F(RemoteConfigManagerTest, NumbersAtTheEdgesOfTheIntRangeAreTruncatedAndKept) {
  // 2147483647.9 is above the largest int but becomes 2147483647 once its fraction is cut, so the
  // limit applies to the truncated number. Likewise -0.9 passes as 0, and 1.5 passes as 1 for the
  // refill time, which refuses 0.
  service_.SetRemoteValues({{"BannerStartLevel", 2147483647.9}, {"InterstitialCap", -0.9}, {"TicketRefillTime", 1.5}});
  StartUp();
  EXPECT_EQ(manager_->BannerStartLevel, 2147483647);
  EXPECT_EQ(manager_->InterstitialCap, 0);
  EXPECT_EQ(manager_->TicketRefillTime, 1);
}

TEST_F(RemoteConfigManagerTest, AmountsOutsideTheSaneRangeOfTheirKeyKeepTheDefaultWithAWarning) {
  struct Case {
    const char* key;
    Value refused;      // just outside the key's range
    const char* shown;  // the refused value as the warning writes it
    Value accepted;     // at the edge of the range
    std::function<int(const RemoteConfigManager&)> read;
    int builtIn;
    int edge;
  };
  const auto initialCoin = [](const RemoteConfigManager& m) { return m.InitialCoin; };
  const auto dailyReward = [](const RemoteConfigManager& m) { return m.DailyReward3; };
  const auto ticketMax = [](const RemoteConfigManager& m) { return m.TicketInitialMax; };
  const auto freePieces = [](const RemoteConfigManager& m) { return m.BoosterInitialFreePcs; };
  const auto refill = [](const RemoteConfigManager& m) { return m.TicketRefillTime; };
  const auto cap = [](const RemoteConfigManager& m) { return m.InterstitialCap; };
  const auto active = [](const RemoteConfigManager& m) { return m.rfpActive; };
  const auto level = [](const RemoteConfigManager& m) { return m.RateUSAppear1_level; };
  const auto frequency = [](const RemoteConfigManager& m) { return m.RemoveAddAppearFrequency_level; };
  // Each key has limits of its own: a coin amount may go up to 1000000, while a level may go up to
  // 2147483647. The text "2000000000" would fit an int, so it is the key's range that refuses it,
  // and the warning shows it in quotes as a text.
  const Case cases[] = {
      {"InitialCoin", 1000001.0, "1000001", 1000000.0, initialCoin, 100, 1000000},
      {"InitialCoin", -1.0, "-1", 0.0, initialCoin, 100, 0},
      {"InitialCoin", std::string("2000000000"), "\"2000000000\"", std::string("999999"), initialCoin, 100, 999999},
      {"DailyReward3", 5000000.0, "5000000", 1000000.0, dailyReward, 25, 1000000},
      {"TicketInitialMax", 10001.0, "10001", 10000.0, ticketMax, 5, 10000},
      {"BoosterInitialFreePcs", -3.0, "-3", 0.0, freePieces, 3, 0},
      {"TicketRefillTime", 2592001.0, "2592001", 2592000.0, refill, 300, 2592000},
      {"InterstitialCap", -60.0, "-60", 0.0, cap, 60, 0},
      {"rfpActive", 2.0, "2", 0.0, active, 1, 0},
      {"RateUSAppear1_level", -1.0, "-1", 2147483647.0, level, 4, 2147483647},
      {"RemoveAddAppearFrequency_level", 10001.0, "10001", 0.0, frequency, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.shown);
    log_.Clear();
    service_.SetRemoteValues({{c.key, c.refused}});
    StartUp();
    // The default has to come back, not just the last value. The first InitialCoin row ends with
    // 1000000 in the field, and the second row still expects 100 after its refusal, so each
    // start-up assigns the defaults before it reads remote values.
    EXPECT_EQ(c.read(*manager_), c.builtIn);
    EXPECT_TRUE(log_.Contains(std::string(c.key) + " = " + c.shown, Engine::LogLevel::Warning));

    // Clears the refusal's warning, which names the same key and would break the check that the
    // accepted value logs none.
    log_.Clear();
    service_.SetRemoteValues({{c.key, c.accepted}});
    StartUp();
    EXPECT_EQ(c.read(*manager_), c.edge);
    EXPECT_FALSE(log_.Contains(c.key, Engine::LogLevel::Warning));
  }
}

TEST_F(RemoteConfigManagerTest, PriceAndRewardTextsWithAnAmountOutsideTheRangeKeepTheDefault) {
  struct Case {
    const char* key;
    const char* text;
    bool accepted;
  };
  // One amount out of range refuses the whole text, so no part of it is mixed with the default.
  // Both ends of the range, 0 and 1000000, are accepted. A rewards text with fewer than five
  // places is refused even when its amounts are fine, as "1000000/0|0/1000000" shows.
  const Case cases[] = {
      {"Delete_Booster_Price", "0,0,1000000", true},
      {"Delete_Booster_Price", "20,100,1000001", false},
      {"Delete_Booster_Price", "-1,100,180", false},
      // The middle number is read by nothing.
      {"Delete_Booster_Price", "20,-100,180", true},
      {"rfpRewards", "1000000/0|0/1000000|0/0|0/0|0/0", true},
      // Five places of one coins/popularity pair each, nothing else.
      {"rfpRewards", "200/250/9|0/0|0/0|0/0|0/0", false},
      {"rfpRewards", "1000000/0|0/1000000", false},
      {"rfpRewards", "200/1000001|0/0|0/0|0/0|0/0", false},
      {"rfpRewards", "-5/250", false},
      // Beyond 32 bits: the race could not read it either.
      {"rfpRewards", "3000000000/0", false},
      {"rfpRewards", "200|100/150", false},
      {"rfpRewards", "200/x", false},
      {"rfpRewards", "", false},
  };
  const auto text = [](const RemoteConfigManager& m, const std::string& key) {
    return key == "rfpRewards" ? m.rfpRewards : m.Delete_Booster_Price;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
    log_.Clear();
    service_.SetRemoteValues({{c.key, std::string(c.text)}});
    StartUp();
    const std::string builtIn = std::string(c.key) == "rfpRewards" ? "200/250|100/150|50/50|0/0|0/0" : "20,100,180";
    EXPECT_EQ(text(*manager_, c.key), c.accepted ? c.text : builtIn);
    // Checks both directions: a refused text must warn, and an accepted one must not.
    EXPECT_EQ(log_.Contains(c.key, Engine::LogLevel::Warning), !c.accepted);
  }
}

}  // namespace
