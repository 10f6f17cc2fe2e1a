#pragma once

#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/util/thread_dispatcher.h"
#include "platform/ads/fallback_sdk.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/ads/simulated_fallback_sdk.h"
#include "platform/ads/simulated_mediation_sdk.h"
#include "tests/support/fake_analytics.h"
#include "tests/support/simulated_ads.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GameTests {

// The two simulated ad networks installed behind the facade, with short delays, the ad settings
// naming one unit of each kind per network, and an analytics double. Run advances real time in
// frames and lets the fallback SDK's worker hand on what it raised after each frame.
class AdNetworksFixture : public ::testing::Test {
 protected:
  using AdManager = FenraStudio::FenraLibs::AdsManager::Core::AdManager;
  using MediationSdk = Platform::Ads::SimulatedMediationSdk;
  using FallbackSdk = Platform::Ads::SimulatedFallbackSdk;

  static constexpr const char* kMediationBanner = TestSupport::TestAdUnits::kMediationBanner;
  static constexpr const char* kMediationInterstitial = TestSupport::TestAdUnits::kMediationInterstitial;
  static constexpr const char* kMediationRewarded = TestSupport::TestAdUnits::kMediationRewarded;
  static constexpr const char* kFallbackBanner = TestSupport::TestAdUnits::kFallbackBanner;
  static constexpr const char* kFallbackInterstitial = TestSupport::TestAdUnits::kFallbackInterstitial;
  static constexpr const char* kFallbackRewarded = TestSupport::TestAdUnits::kFallbackRewarded;
  static constexpr const char* kNetworkName = TestSupport::TestAdUnits::kNetworkName;
  // Load and show times of both networks (seconds).
  static constexpr double kLoad = 0.1;
  static constexpr double kShow = 1.0;

  static MediationSdk::Options MediationOptions() {
    MediationSdk::Options options;
    options.initializeDelayMs = 100;
    options.loadDelayMs = static_cast<int>(kLoad * 1000);
    options.showMs = static_cast<int>(kShow * 1000);
    return options;
  }
  static FallbackSdk::Options FallbackOptions() {
    FallbackSdk::Options options;
    options.initializeDelayMs = 0;
    options.loadDelayMs = static_cast<int>(kLoad * 1000);
    options.showMs = static_cast<int>(kShow * 1000);
    return options;
  }

  AdNetworksFixture() {
    FenraStudio::FenraLibs::Utilities::ThreadDispatcher::Init();
    FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager::IsSafeExit = false;
  }
  ~AdNetworksFixture() override {
    Platform::Ads::MediationSdk::SetCurrent(nullptr);
    Platform::Ads::FallbackSdk::SetCurrent(nullptr);
    AdManager::ADManagerSettings = nullptr;
    FenraStudio::FenraLibs::AdsManager::Core::AppOpenAdManager::IsSafeExit = false;
  }

  // Installs the two SDKs; a test may change the options first.
  void InstallSdks() {
    mediation = std::make_unique<MediationSdk>(mediationOptions);
    fallback = std::make_unique<FallbackSdk>(fallbackOptions);
    Platform::Ads::MediationSdk::SetCurrent(mediation.get());
    Platform::Ads::FallbackSdk::SetCurrent(fallback.get());
  }

  void Run(double seconds) {
    const double end = host->RealTime() + seconds - 1e-9;
    while (host->RealTime() < end) {
      host.Frame();
      fallback->WaitForWorker();
    }
  }

  TestSupport::TestHost host;
  TestSupport::FakeAnalytics analytics;
  FenraStudio::FenraLibs::AdsManager::Core::AdManagerSettings settings = TestSupport::TestAdUnits::Settings();
  MediationSdk::Options mediationOptions = MediationOptions();
  FallbackSdk::Options fallbackOptions = FallbackOptions();
  std::unique_ptr<MediationSdk> mediation;
  std::unique_ptr<FallbackSdk> fallback;
};

}  // namespace GameTests
