/*
 * Tests the game's ad policy, MyAdManager, on top of the real facade and the simulated networks:
 * who may see an ad, what is booked afterwards and what happens to the sound. SetUp builds the
 * nodes that the policy consults, namely remote configuration, database and level list, and Start
 * then installs the networks and initializes the policy. A request passes the policy's own gates
 * first and reaches the facade and a network if they allow it. Show counts, listener volume,
 * logged events and the last interstitial time reveal how far it got. Preferences and wallet are
 * process-wide, so SetUp and TearDown reset them.
 */
#include "engine/host.h"
#include "engine/prefs_store.h"
#include "game/ads/ad_manager.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/fenra_gdpr_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/ads/remove_ads.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/data/level_data_group.h"
#include "tests/game/ads/ad_networks_fixture.h"
#include "tests/game/modes/main/fixed_next_level.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_consent_sdk.h"
#include "tests/support/fake_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using FenraStudio::FenraLibs::GDPR::FenraGdprManager;
using Fenra::Extensions::Database::ExtensionMethods::SetCount;
using MediationShow = Platform::Ads::SimulatedMediationSdk::ShowOutcome;
using MediationLoad = Platform::Ads::SimulatedMediationSdk::LoadOutcome;

using GameTests::FixedNextLevel;

// The policy over the facade and the two simulated networks, with the Main list's next level at
// the interstitial start level and the gates of the remote configuration at their defaults.
class AdsTest : public GameTests::AdNetworksFixture {
 protected:
  // Brings up everything the policy consults but does not initialize it, so a test can still
  // change options, item counts or consent before Start. The preferences store is made current
  // first, and the wallet is unloaded so that counts from an earlier test do not carry over.
  void SetUp() override {
    Engine::PrefsStore::SetCurrent(&prefs_);
    Fenra::Database::Wallet::Wallet::Unload();
    remote_ = host->CreateNode("RemoteConfigManager")->AddComponent<Fenra::RemoteConfigManager>();
    Engine::Node* store = host->CreateNode("Database");
    store->AddComponent<Fenra::Database::Database>();
    main_ = store->AddChild("Main")->AddComponent<FixedNextLevel>();
    main_->gameMode = Enums::GameMode::GameMode::Main;
    // Places the player exactly on the first level that allows interstitials, so a test lowers the
    // index by one to fall below the gate.
    main_->nextIndex = remote_->InterstitialStart_level;
    ads_ = host->CreateNode("MyAdManager")->AddComponent<MyAdManager>();
    ads_->adManagerSettings = settings;
  }
  void TearDown() override {
    // The store is a member of this fixture and dies with it, so the global pointer to it has to
    // be cleared here.
    Fenra::Database::Wallet::Wallet::Unload();
    Engine::PrefsStore::SetCurrent(nullptr);
  }

  // Installs the networks, starts the policy and lets every unit load.
  void Start() {
    // Options have to be set before this call, which builds the SDKs from them. Mediation is ready
    // after about 0.2 s with the default options, so the 0.5 s below leave a margin.
    InstallSdks();
    ads_->Initialize();
    Run(0.5);
  }

  // Runs until the task has finished.
  template <class T>
  void Finish(Engine::Task<T>& task) {
    // Bounded at 600 rounds so that a task which does not finish fails the test instead of hanging
    // it. A task that is already complete runs no frame. The assertion macro needs a void
    // function, so callers read the result from the task afterwards.
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) Run(TestSupport::TestHost::kFrame);
    ASSERT_TRUE(task.IsCompleted());
  }

  Engine::PrefsStore prefs_;
  TestSupport::FakeDevice device_;
  TestSupport::FakeAudio audio_;
  Fenra::RemoteConfigManager* remote_ = nullptr;
  FixedNextLevel* main_ = nullptr;
  MyAdManager* ads_ = nullptr;
};

// The count changes after Start, which shows that ownership is looked up on each request and not
// remembered from initialization. Counts of 1 and 2 both own the item, 0 does not.
TEST_F(AdsTest, RemoveAdsIsOwnedFromACountOfOneForTheBannerAndTheInterstitial) {
  const struct {
    int count;
    bool owned;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    SetCount(ItemType::RemoveAds, c.count);
    EXPECT_EQ(FenraStudio::FenraLibs::AdsManager::OwnsRemoveAds(), c.owned);
    MyAdManager::ShowBanner();
    EXPECT_EQ(MyAdManager::ShouldDisplayBannerView(), !c.owned);
    // Withdraws the wish to display, so the next row's answer comes from its own ShowBanner and
    // not from the row before.
    MyAdManager::HideBanner();
    // Clears a time booked by an earlier row, which could otherwise refuse the request for a
    // reason other than ownership.
    Fenra::PrefsHelper::SetLastInterstitialTime(0);
    auto task = MyAdManager::ShowInterstitialAsync();
    Finish(task);
    EXPECT_EQ(task.Get(), !c.owned);
  }
}

// An empty saved value means that the preference is not written at all, which differs from a saved
// 0 although both give doNotSell false. released is the consent manager's flag; the last two
// fields are what the mediation network should receive.
struct ConsentCase {
  const char* name;
  std::optional<int> saved;
  // None: no consent SDK is installed.
  std::optional<bool> canRequestAds;
  bool released;
  bool doNotSell;
  bool consent;
};

class AdsConsentTest : public AdsTest, public ::testing::WithParamInterface<ConsentCase> {};

// The consent handed on is the SDK's own answer, not the consent manager's release (which also
// comes after a failed request or a closed form).
TEST_P(AdsConsentTest, InitializeHandsTheMediationNetworkTheSavedDoNotSellAndTheSdksConsent) {
  const ConsentCase& c = GetParam();
  if (c.saved) prefs_.SetInt(Fenra::PrefKeys::DoNotSell, *c.saved);
  // Declared outside the branch so that the SDK outlives Start, during which the policy asks it
  // for consent.
  std::unique_ptr<TestSupport::FakeConsentSdk> sdk;
  // Tests whether a value is present, not what it is. In the refusedButReleased row the value is
  // false, so an SDK is installed and answers no.
  if (c.canRequestAds) {
    sdk = std::make_unique<TestSupport::FakeConsentSdk>();
    sdk->SetCanRequestAds(*c.canRequestAds);
  }
  auto* consent = host->CreateNode("FenraGdprManager")->AddComponent<FenraGdprManager>();
  // Set directly, without running a consent flow, so it can contradict the SDK. In
  // noSdkButReleased it is true while consent stays false, and in givenBeforeTheRelease it is
  // false while consent is true.
  consent->isInitAdManagerCalled = c.released;
  Start();
  EXPECT_EQ(mediation->DoNotSell(), c.doNotSell);
  EXPECT_EQ(mediation->HasUserConsent(), c.consent);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsConsentTest,
                         ::testing::Values(ConsentCase{"absent", std::nullopt, std::nullopt, false, false, false},
                                           ConsentCase{"noSdkButReleased", std::nullopt, std::nullopt, true, false, false},
                                           ConsentCase{"set", 1, true, true, true, true},
                                           ConsentCase{"cleared", 0, true, true, false, true},
                                           ConsentCase{"refusedButReleased", std::nullopt, false, true, false, false},
                                           ConsentCase{"givenBeforeTheRelease", std::nullopt, true, false, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The rows break one gate at a time, so a refusal can be put down to that gate. All three refusals
// happen before the last interstitial time is booked.
TEST_F(AdsTest, InterstitialRefusedBelowItsStartLevelOfflineOrWithinTheCap) {
  const struct {
    const char* name;
    int levelBelowStart;
    bool online;
    int lastTime;
    int expectedLastTime;
  } cases[] = {{"belowStart", 1, true, 0, 0}, {"offline", 0, false, 0, 0}, {"withinCap", 0, true, 100, 100}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    main_->nextIndex = remote_->InterstitialStart_level - c.levelBelowStart;
    device_.SetReachable(c.online);
    // With a last time of 100, one unit less than the cap has passed, which is the latest moment
    // that is still refused. In the other two rows the last time is 0, so the elapsed time exceeds
    // the cap and the cap cannot be the reason.
    Fenra::PrefsHelper::SetPlayTime(100 + remote_->InterstitialCap - 1);
    Fenra::PrefsHelper::SetLastInterstitialTime(c.lastTime);
    // Starts from silence, so the 1.0 expected below proves that a refused request sets the volume
    // as well.
    audio_.SetListenerVolume(0.0f);
    std::optional<bool> callbackAnswer;
    auto task = MyAdManager::ShowInterstitialAsync([&callbackAnswer](bool shown) { callbackAnswer = shown; });
    Finish(task);
    EXPECT_FALSE(task.Get());
    EXPECT_EQ(callbackAnswer, std::optional<bool>(false));
    EXPECT_EQ(audio_.ListenerVolume(), 1.0f);
    EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), c.expectedLastTime);
    // The networks are shared by all rows, so this count covers every request made so far.
    EXPECT_EQ(mediation->ShowCount(kMediationInterstitial), 0);
  }
  EXPECT_TRUE(analytics.Names().empty());
}

TEST_F(AdsTest, AShownInterstitialMutesWhileUpSendsItsEventAndBooksThePlayTime) {
  Start();
  Fenra::PrefsHelper::SetPlayTime(120);
  auto task = MyAdManager::ShowInterstitialAsync();
  // Stops in the middle of the one-second show, the moment at which the mute can be observed.
  Run(kShow / 2);
  EXPECT_EQ(audio_.ListenerVolume(), 0.0f) << "muted while the mediation ad is up";
  Finish(task);
  EXPECT_TRUE(task.Get());
  EXPECT_EQ(audio_.ListenerVolume(), 1.0f);
  std::vector<std::string> names = analytics.Names();
  // Counts one name instead of comparing the whole log, as the networks may log events of their
  // own.
  EXPECT_EQ(std::count(names.begin(), names.end(), "c_add_interstitial_total"), 1);
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 120);
}

TEST_F(AdsTest, AnInterstitialThatNoNetworkHasBooksThePlayTimeSendsNoEventAndRestoresTheVolume) {
  // Neither network gets an interstitial, so the request passes the policy's gates and fails at
  // the very end.
  mediationOptions.load = MediationLoad::NoFill;
  fallbackOptions.load.fills = false;
  Start();
  Fenra::PrefsHelper::SetPlayTime(120);
  audio_.SetListenerVolume(0.0f);
  auto task = MyAdManager::ShowInterstitialAsync();
  Finish(task);
  EXPECT_FALSE(task.Get());
  EXPECT_EQ(audio_.ListenerVolume(), 1.0f);
  // The time is booked before a network has answered, so a request that shows nothing still starts
  // a new cap period.
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 120) << "booked when the remote gate passed";
  const std::vector<std::string> names = analytics.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "c_add_interstitial_total"), 0);
}

// Ownership is checked after the remote gate has booked the time, unlike the level, connection and
// cap refusals, which leave the time unchanged.
TEST_F(AdsTest, RemoveAdsOwnersSeeNoBannerAndNoInterstitialButTheInterstitialTimeIsBooked) {
  Start();
  SetCount(ItemType::RemoveAds, 1);
  Fenra::PrefsHelper::SetPlayTime(120);
  auto task = MyAdManager::ShowInterstitialAsync();
  Finish(task);
  EXPECT_FALSE(task.Get());
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 120);
  EXPECT_EQ(mediation->ShowCount(kMediationInterstitial), 0);
  MyAdManager::ShowBanner();
  EXPECT_FALSE(MyAdManager::ShouldDisplayBannerView()) << "the facade is not asked";
  // Dropping the count to 0 makes the banner available again without a new start. Its unit was
  // loaded during Start, before the item was owned, so it shows at once.
  SetCount(ItemType::RemoveAds, 0);
  // The first level that allows a banner, which tests that gate at its lower bound.
  main_->nextIndex = remote_->BannerStartLevel;
  MyAdManager::ShowBanner();
  EXPECT_TRUE(MyAdManager::ShouldDisplayBannerView());
  EXPECT_TRUE(MyAdManager::IsBannerViewVisible());
  EXPECT_TRUE(mediation->BannerShowing(kMediationBanner));
  MyAdManager::HideBanner();
  EXPECT_FALSE(mediation->BannerShowing(kMediationBanner));
  EXPECT_FALSE(MyAdManager::ShouldDisplayBannerView());
}

TEST_F(AdsTest, RemoveAdsOwnedAtStartPreparesNoBannerAndNoInterstitial) {
  // Has to come before Start, since the policy's gates are asked while the units are being
  // prepared. Gaining the item later blocks showing but does not undo loads already made.
  SetCount(ItemType::RemoveAds, 1);
  Start();
  EXPECT_EQ(mediation->LoadCount(kMediationBanner), 0);
  EXPECT_EQ(mediation->LoadCount(kMediationInterstitial), 0);
  EXPECT_TRUE(fallback->LoadTimes(kFallbackBanner).empty());
  EXPECT_TRUE(fallback->LoadTimes(kFallbackInterstitial).empty());
  EXPECT_TRUE(MyAdManager::IsRewardedAdReady()) << "rewarded ads still play";
}

TEST_F(AdsTest, RewardedOfflineFailsToLoadAtOnceWithoutAskingTheFacade) {
  Start();
  // Start leaves the flag set, because the fallback network's start holds it for a few seconds.
  // Without this reset the check below could not tell whether the facade was asked.
  AppOpenAdManager::IsSafeExit = false;
  device_.SetReachable(false);
  std::optional<RewardedAdResult> callbackResult;
  auto task = MyAdManager::ShowRewardedAdAsync([&](RewardedAdResult r) { callbackResult = r; });
  // No frame has run since the call, so the task has to be complete when it is returned.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Get(), RewardedAdResult::FailedToLoad);
  EXPECT_EQ(callbackResult, std::optional<RewardedAdResult>(RewardedAdResult::FailedToLoad));
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit) << "the facade sets the safe exit when asked";
  EXPECT_EQ(mediation->ShowCount(kMediationRewarded), 0);
}

TEST_F(AdsTest, TheFallbackNetworkStartingAddsTheAppOpenAdAndHoldsTheSafeExitForFiveScaledSeconds) {
  // Does not use Start, whose 0.5 s would already run past the moment at which the component is
  // added.
  InstallSdks();
  ads_->Initialize();
  EXPECT_EQ(ads_->GetNode()->GetComponent<AppOpenAdManager>(), nullptr);
  // The fallback reports its start from a worker. The first frame lets it begin, the wait lets the
  // worker finish, and the second frame delivers the result to the main thread.
  host.Frame();
  fallback->WaitForWorker();
  host.Frame();
  EXPECT_NE(ads_->GetNode()->GetComponent<AppOpenAdManager>(), nullptr) << "on the policy's own object";
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  host->SetTimeScale(0);
  // Run counts real time, so it ends even at time scale 0. Ten real seconds are twice the hold and
  // still do not release it.
  Run(10.0);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit) << "scaled time stood still";
  host->SetTimeScale(1);
  // Together with the next run this brackets the five seconds: about 4.8 scaled seconds are too
  // few, about 5.2 are enough.
  Run(4.8);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
  Run(0.4);
  EXPECT_FALSE(AppOpenAdManager::IsSafeExit);
}

// The demo's callback forms: the same gates and answers, but no interstitial event and no
// interstitial pause after a reward.
TEST_F(AdsTest, TheCallbackFormsSendNoInterstitialEventAndKeepTheInterstitialPause) {
  Start();
  // With this value ShowRewardedAdAsync moves the last interstitial time to the play time after a
  // reward. Having it on is what gives the unchanged 10 at the end its meaning.
  remote_->rewardedCapActive = 1;
  Fenra::PrefsHelper::SetPlayTime(300);
  Fenra::PrefsHelper::SetLastInterstitialTime(10);
  std::optional<bool> shown;
  MyAdManager::ShowInterstitial([&shown](bool answer) { shown = answer; });
  Run(kShow / 2);
  EXPECT_EQ(audio_.ListenerVolume(), 0.0f);
  // The callback form returns no task, so the loop waits for the optional to be filled. If the
  // callback does not come within 600 rounds, the empty optional fails the comparison below.
  for (int i = 0; i < 600 && !shown; ++i) Run(TestSupport::TestHost::kFrame);
  EXPECT_EQ(shown, std::optional<bool>(true));
  EXPECT_EQ(audio_.ListenerVolume(), 1.0f);
  EXPECT_EQ(analytics.Count("c_add_interstitial_total"), 0);
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 300) << "the remote gate booked it";

  // The interstitial above has just booked 300, the current play time. Going back to 10 makes it
  // visible whether the rewarded ad books again.
  Fenra::PrefsHelper::SetLastInterstitialTime(10);
  std::optional<RewardedAdResult> rewarded;
  MyAdManager::ShowRewardedAd([&rewarded](RewardedAdResult result) { rewarded = result; });
  for (int i = 0; i < 600 && !rewarded; ++i) Run(TestSupport::TestHost::kFrame);
  EXPECT_EQ(rewarded, std::optional<RewardedAdResult>(RewardedAdResult::Rewarded));
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), 10);
}

// capActive goes into the remote configuration. expectedLastInterstitial is 300, the play time,
// when the reward pauses interstitials, and 10, the starting value, when it does not.
struct RewardCase {
  const char* name;
  MediationShow show;
  RewardedAdResult expected;
  int capActive;
  int expectedLastInterstitial;
};

class RewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedTest, ResultAndTheInterstitialPause) {
  const RewardCase& c = GetParam();
  mediationOptions.show = c.show;
  // Keeps the fallback from rescuing the DisplayFailed row, which would otherwise end in a reward.
  fallbackOptions.show.displays = false;
  Start();
  remote_->rewardedCapActive = c.capActive;
  Fenra::PrefsHelper::SetPlayTime(300);
  Fenra::PrefsHelper::SetLastInterstitialTime(10);
  // Start leaves the flag set, so it is cleared here to make the final check depend on the
  // rewarded request.
  AppOpenAdManager::IsSafeExit = false;
  std::optional<RewardedAdResult> callbackResult;
  auto task = MyAdManager::ShowRewardedAdAsync([&](RewardedAdResult r) { callbackResult = r; });
  Finish(task);
  EXPECT_EQ(task.Get(), c.expected);
  EXPECT_EQ(callbackResult, std::optional<RewardedAdResult>(c.expected));
  EXPECT_EQ(Fenra::PrefsHelper::LastInterstitialTime(), c.expectedLastInterstitial);
  EXPECT_TRUE(AppOpenAdManager::IsSafeExit);
}

// The first two rows differ in the cap setting alone: the result is Rewarded in both, but the last
// interstitial time moves from 10 to 300 just when the cap is on. The cancelled and failed rows
// keep the cap on and still expect 10, so the pause needs a reward as well as the setting.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedTest,
    ::testing::Values(RewardCase{"rewardedCapOn", MediationShow::Completed, RewardedAdResult::Rewarded, 1, 300},
                      RewardCase{"rewardedCapOff", MediationShow::Completed, RewardedAdResult::Rewarded, 0, 10},
                      RewardCase{"cancelled", MediationShow::ClosedEarly, RewardedAdResult::Cancelled, 1, 10},
                      RewardCase{"fallbackFailed", MediationShow::DisplayFailed, RewardedAdResult::FailedToDisplay,
                                 1, 10}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
