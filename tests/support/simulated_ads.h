#pragma once

#include "engine/event.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "tests/support/test_host.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace FenraStudio::FenraLibs::AdsManager::CustomizableScripts {
class MyAdManager;
}

namespace TestSupport {

// Ad settings naming one unit of each kind per network and a mediation key of the right form.
struct TestAdUnits {
  static constexpr const char* kMediationBanner = "m/banner";
  static constexpr const char* kMediationInterstitial = "m/interstitial";
  static constexpr const char* kMediationRewarded = "m/rewarded";
  static constexpr const char* kFallbackBanner = "f/banner";
  static constexpr const char* kFallbackInterstitial = "f/interstitial";
  static constexpr const char* kFallbackRewarded = "f/rewarded";
  static constexpr const char* kNetworkName = "TestMediation";

  static FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings Settings();
};

// The game's ad policy started over the simulated mediation network alone, on the test host's
// manual clock. With no fallback network there are no app-open ads, and an ad the mediation
// network cannot show answers NotLoaded. Units fill 50 ms after each load; a full-screen ad stays
// up for kShowSeconds and then closes with its scripted outcome.
//
// Construct it after the host and after the scene's platform doubles (an online device, the
// audio), and let it go before the host: it uses the scene's MyAdManager, or makes one when the
// scene has none, and uninstalls the network when it goes.
class SimulatedAds {
 public:
  using RewardedAdResult = FenraStudio::FenraLibs::AdsManager::Core::AdManager::RewardedAdResult;
  using MyAdManager = FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
  static constexpr double kShowSeconds = 1.0;

  // Starts the policy (once per run, as start-up does) and runs until every unit has loaded.
  explicit SimulatedAds(TestHost& host);
  ~SimulatedAds();
  SimulatedAds(const SimulatedAds&) = delete;
  SimulatedAds& operator=(const SimulatedAds&) = delete;

  // How the next rewarded ads end, one result per show, then watched to the end again:
  // Rewarded (watched to the end), Cancelled (closed early) or NotLoaded (the network fails to
  // display it). Any other result is a test error.
  void ScriptRewarded(std::initializer_list<RewardedAdResult> results);
  // Whether the next interstitials show (true) or fail to display (false), then shown again.
  void ScriptInterstitials(std::initializer_list<bool> shown);

  // Loads the next rewarded ad while one is still on screen, so that a second request during it
  // would reach the network (and count as a show) unless the game holds it back.
  void LoadNextRewarded();
  // Whether a full-screen ad is on screen now.
  bool Showing() const { return displayed_ > hidden_; }
  // Runs frames until no full-screen ad is on screen, its answer has reached the game and the
  // units have loaded again. Whether a full-screen ad was asked of the network since the last
  // Finish (or the start), whatever came of it.
  bool Finish();

  // Shows asked of the network, whatever came of them.
  int RewardedShows() const;
  int InterstitialShows() const;
  bool BannerShowing() const;
  MyAdManager& Policy() { return *policy_; }
  Platform::Ads::SimulatedMediationSdk& Sdk() { return *sdk_; }

 private:
  // Frames until the condition holds; whether it did within the limit (real seconds).
  bool RunUntil(const std::function<bool()>& condition, double limit);
  bool UnitsReady() const;

  TestHost& host_;
  std::unique_ptr<Platform::Ads::SimulatedMediationSdk> sdk_;
  FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings settings_;
  MyAdManager* policy_ = nullptr;
  int displayed_ = 0;
  int hidden_ = 0;
  int showsAtLastFinish_ = 0;
  std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace TestSupport
