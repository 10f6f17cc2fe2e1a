/*
 * Drives the game's ad policy over a simulated mediation network and lets a test script how
 * full-screen ads end. The constructor installs the network, counts the displayed and hidden
 * events of both full-screen units, then starts the policy and steps the host until the units are
 * loaded. Scripted results are queued in the network per unit. Finish steps frames until the ad
 * has closed and the units are ready again, and reports whether the show counts had grown since
 * its last call.
 */
#include "tests/support/simulated_ads.h"

#include "engine/host.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/my_ad_manager.h"
#include "game/util/thread_dispatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace TestSupport {
namespace {

using Platform::Ads::SimulatedMediationSdk;
using FenraStudio::FenraLibs::AdsManager::Core::AdManager;

SimulatedMediationSdk::Options QuickOptions() {
  SimulatedMediationSdk::Options options;
  options.initializeDelayMs = 0;
  options.loadDelayMs = 50;
  // 1.0 s becomes 1000 ms here; Finish derives its time limit from the same constant, so the two
  // move together.
  options.showMs = static_cast<int>(SimulatedAds::kShowSeconds * 1000);
  return options;
}

SimulatedMediationSdk::ShowOutcome ShowOf(SimulatedAds::RewardedAdResult result) {
  switch (result) {
    case SimulatedAds::RewardedAdResult::Rewarded: return SimulatedMediationSdk::ShowOutcome::Completed;
    case SimulatedAds::RewardedAdResult::Cancelled: return SimulatedMediationSdk::ShowOutcome::ClosedEarly;
    case SimulatedAds::RewardedAdResult::NotLoaded: return SimulatedMediationSdk::ShowOutcome::DisplayFailed;
    default: break;
  }
  // The failure is recorded without stopping the test, so a valid outcome must still be returned.
  ADD_FAILURE() << "the simulated network cannot end a rewarded ad with result " << static_cast<int>(result);
  return SimulatedMediationSdk::ShowOutcome::Completed;
}

}  // namespace

FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings TestAdUnits::Settings() {
  FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings settings;
  settings._mediationSdkKey = std::string(43, 'a') + std::string(43, '7');
  settings._mediationNetworkName = kNetworkName;
  settings._mediationAndroidBannerAdUnitId = kMediationBanner;
  settings._mediationAndroidInterstitialAdUnitId = kMediationInterstitial;
  settings._mediationAndroidRewardedAdUnitId = kMediationRewarded;
  settings._fallbackAndroidBannerAdUnitId = kFallbackBanner;
  settings._fallbackAndroidInterstitialAdUnitId = kFallbackInterstitial;
  settings._fallbackAndroidRewardedAdUnitIds = {kFallbackRewarded};
  return settings;
}

SimulatedAds::SimulatedAds(TestHost& host)
    : host_(host), sdk_(std::make_unique<SimulatedMediationSdk>(QuickOptions())), settings_(TestAdUnits::Settings()) {
  FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
  FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager::IsSafeExit = false;
  Platform::Ads::MediationSdk::SetCurrent(sdk_.get());
  // Showing() compares these two counts, so the handlers are attached before the policy starts and
  // can ask for a show.
  for (auto* events : {static_cast<Platform::Ads::MediationSdk::FullScreenEvents*>(&sdk_->Interstitial()),
                       static_cast<Platform::Ads::MediationSdk::FullScreenEvents*>(&sdk_->Rewarded())}) {
    subscriptions_.push_back(events->OnAdDisplayedEvent.Subscribe([this](const auto&, const auto&) { ++displayed_; }));
    subscriptions_.push_back(events->OnAdHiddenEvent.Subscribe([this](const auto&, const auto&) { ++hidden_; }));
  }
  policy_ = MyAdManager::Instance();
  if (policy_ == nullptr) policy_ = host->CreateNode("MyAdManager")->AddComponent<MyAdManager>();
  policy_->adManagerSettings = settings_;
  policy_->Initialize();
  // Loads take 50 ms, a few frames of 1/60 s; the 2 s limit only bounds a run in which a unit
  // never fills.
  EXPECT_TRUE(RunUntil([this] { return UnitsReady(); }, 2)) << "the simulated units did not load";
}

SimulatedAds::~SimulatedAds() {
  subscriptions_.clear();
  // The slot is emptied, not restored to an earlier network. It happens here because sdk_ is freed
  // after this body, and the slot must not point at it then.
  Platform::Ads::MediationSdk::SetCurrent(nullptr);
  AdManager::ADManagerSettings = nullptr;
  FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager::IsSafeExit = false;
}

void SimulatedAds::ScriptRewarded(std::initializer_list<RewardedAdResult> results) {
  std::vector<SimulatedMediationSdk::ShowOutcome> shows;
  for (RewardedAdResult result : results) shows.push_back(ShowOf(result));
  // Order is kept: {Cancelled, Rewarded} queues ClosedEarly for the next show and Completed for
  // the one after.
  sdk_->QueueShowOutcomes(TestAdUnits::kMediationRewarded, shows);
}

void SimulatedAds::ScriptInterstitials(std::initializer_list<bool> shown) {
  std::vector<SimulatedMediationSdk::ShowOutcome> shows;
  for (bool show : shown) {
    shows.push_back(show ? SimulatedMediationSdk::ShowOutcome::Completed : SimulatedMediationSdk::ShowOutcome::DisplayFailed);
  }
  sdk_->QueueShowOutcomes(TestAdUnits::kMediationInterstitial, shows);
}

void SimulatedAds::LoadNextRewarded() {
  sdk_->LoadRewardedAd(TestAdUnits::kMediationRewarded);
  // Half a second is ample for a 50 ms load yet shorter than the 1 s show, so an ad that has just
  // appeared is still up on return.
  EXPECT_TRUE(RunUntil([this] { return sdk_->IsRewardedAdReady(TestAdUnits::kMediationRewarded); }, 0.5))
      << "the next rewarded ad did not load";
}

bool SimulatedAds::Finish() {
  // Counted before any frame runs: with 2 shows now and 1 at the last Finish the answer is true,
  // even if the ad has already closed.
  const int shows = RewardedShows() + InterstitialShows();
  const bool asked = shows > showsAtLastFinish_;
  EXPECT_TRUE(RunUntil([this] { return !Showing() && UnitsReady(); }, kShowSeconds + 2))
      << "the ad did not close or the units did not load again";
  // The answer resumes its awaiting caller on the next frames.
  host_.Frames(2);
  // Counted again, so a show that starts during the frames above joins the baseline and is not
  // reported by the next Finish.
  showsAtLastFinish_ = RewardedShows() + InterstitialShows();
  return asked;
}

int SimulatedAds::RewardedShows() const { return sdk_->ShowCount(TestAdUnits::kMediationRewarded); }
int SimulatedAds::InterstitialShows() const { return sdk_->ShowCount(TestAdUnits::kMediationInterstitial); }
bool SimulatedAds::BannerShowing() const { return sdk_->BannerShowing(TestAdUnits::kMediationBanner); }

bool SimulatedAds::RunUntil(const std::function<bool()>& condition, double limit) {
  return host_->RunUntil(condition, limit, TestHost::kFrame);
}

// A load count of zero passes for the interstitial, since waiting for a unit that was never
// requested would run to the limit. The rewarded unit has no such exception, and the banner is not
// waited for.
bool SimulatedAds::UnitsReady() const {
  // With remove-ads owned at start the interstitial unit is never prepared.
  const bool interstitialReady = sdk_->LoadCount(TestAdUnits::kMediationInterstitial) == 0 ||
                                 sdk_->IsInterstitialReady(TestAdUnits::kMediationInterstitial);
  return interstitialReady && sdk_->IsRewardedAdReady(TestAdUnits::kMediationRewarded);
}

}  // namespace TestSupport
