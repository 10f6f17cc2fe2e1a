#pragma once

#include "engine/task_scope.h"
#include "platform/ads/fallback_sdk.h"
#include "platform/worker_thread.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Ads {

// The fallback SDK without a network: every ad unit fills or fails as scripted, full-screen ads
// "show" for a while on the ad screen (AdScreen::Current(), when one is installed) and close.
//  - Timing (start-up, load delays, show durations) runs on the engine's real clock, in tasks the
//    simulator owns; destroying it drops what is pending. Calls are made on the main thread.
//  - Completions and events are raised on the simulator's worker thread, like the real SDK's.
//  - Each unit takes its load and show outcomes from its script, one per load or show, and the
//    defaults once the script is used up. The published test units (fallback_test_units.h)
//    always fill.
//  - A banner view that loads shows itself; a shown full-screen ad raises opened, impression
//    recorded and paid, then,
//    once its time is up or the player closes it early, closed; a rewarded ad that earns its
//    reward (never when the player closed it early) grants it before closed or the scripted time
//    after it.
class SimulatedFallbackSdk final : public FallbackSdk {
 public:
  struct LoadOutcome {
    bool fills = true;
    // The load call itself throws, as the SDK does for a request it rejects.
    bool callThrows = false;
  };
  struct ShowOutcome {
    bool displays = true;
    bool earnsReward = true;
    // None: the reward comes before the closed event; else this many ms after it.
    std::optional<int> rewardAfterClosedMs;
  };
  struct Options {
    int initializeDelayMs = 100;
    int loadDelayMs = 300;
    int showMs = 3000;
    LoadOutcome load;
    ShowOutcome show;
    FallbackAdValue paid{1500, "USD"};
    FallbackReward reward{1, "coins"};
  };

  // Options from the settings `simulatedAdFallbackInitializeDelayMs` (100),
  // `simulatedAdFallbackLoadDelayMs` (300), `simulatedAdFallbackShowMs` (3000),
  // `simulatedAdFallbackLoadsFill` (true), `simulatedAdFallbackShowsDisplay` (true),
  // `simulatedAdFallbackEarnsReward` (true) and `simulatedAdFallbackRewardAfterClosedMs` (-1: the
  // reward comes before closed).
  static Options OptionsFromSettings();

  SimulatedFallbackSdk();
  explicit SimulatedFallbackSdk(Options options);
  ~SimulatedFallbackSdk() override;
  SimulatedFallbackSdk(const SimulatedFallbackSdk&) = delete;
  SimulatedFallbackSdk& operator=(const SimulatedFallbackSdk&) = delete;

  void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
  void SetRequestConfiguration(const FallbackRequestConfiguration& configuration) override {
    requestConfiguration_ = configuration;
  }
  void Initialize(std::function<void()> done) override;
  FallbackAdSize AnchoredAdaptiveBannerAdSizeAtFullWidth() const override;
  std::shared_ptr<FallbackBannerView> CreateBannerView(const std::string& adUnitId, FallbackAdSize size,
                                                       FallbackAdPosition position) override;
  void LoadInterstitialAd(const std::string& adUnitId, const FallbackAdRequest& request,
                          LoadCompletion<FallbackInterstitialAd> done) override;
  void LoadRewardedAd(const std::string& adUnitId, const FallbackAdRequest& request,
                      LoadCompletion<FallbackRewardedAd> done) override;
  void LoadAppOpenAd(const std::string& adUnitId, const FallbackAdRequest& request,
                     LoadCompletion<FallbackAppOpenAd> done) override;

  // Scripting (main thread): appended to what the unit has left.
  void ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes);
  void ScriptShows(const std::string& adUnitId, std::vector<ShowOutcome> outcomes);
  // Raises the clicked event of the newest banner view.
  void ClickBanner();
  // Raises the clicked event of the unit's full-screen ads that are on screen now.
  void ClickFullScreen(const std::string& adUnitId);
  // The unit's loaded full-screen ads expire: they can no longer be shown.
  void ExpireAds(const std::string& adUnitId);

  // What the game asked for (main thread).
  bool PauseOnBackground() const { return pauseOnBackground_; }
  const std::optional<FallbackRequestConfiguration>& RequestConfiguration() const { return requestConfiguration_; }
  int InitializeCalls() const { return initializeCalls_; }
  // The engine's real time of each load call of the unit, banner loads included.
  std::vector<double> LoadTimes(const std::string& adUnitId) const;
  int BannerViewsCreated() const { return bannerViewsCreated_; }
  // The newest banner view exists, is not destroyed and shows.
  bool BannerShowing() const;
  std::optional<FallbackAdPosition> BannerPosition() const;

  // Blocks until the worker has raised everything handed to it so far (tests; main thread).
  void WaitForWorker();
  std::thread::id WorkerId() const { return worker_.Id(); }

  class BannerView;
  class FullScreenShow;

 private:
  LoadOutcome NextLoad(const std::string& adUnitId);
  ShowOutcome NextShow(const std::string& adUnitId);
  // Runs `action` on the main thread after `ms` of real time, unless the simulator is gone first.
  void After(int ms, std::function<void()> action);
  void Raise(std::function<void()> job);
  template <class Impl, class Ad>
  void LoadFullScreen(const std::string& adUnitId, const char* format, LoadCompletion<Ad> done);
  // Main thread: shows an ad that could be shown; `earned` only for a rewarded ad.
  void Show(const std::shared_ptr<FullScreenShow>& ad, std::function<void(const FallbackReward&)> earned);
  void BannerLoad(const std::shared_ptr<BannerView>& view);
  std::string NextResponseInfo();

  Options options_;
  // Read by the ads this simulator made, which may outlive it: cleared on destruction.
  std::shared_ptr<SimulatedFallbackSdk*> link_;
  bool pauseOnBackground_ = false;
  std::optional<FallbackRequestConfiguration> requestConfiguration_;
  int initializeCalls_ = 0;
  int bannerViewsCreated_ = 0;
  int responses_ = 0;
  std::map<std::string, std::deque<LoadOutcome>> loadScripts_;
  std::map<std::string, std::deque<ShowOutcome>> showScripts_;
  std::map<std::string, std::vector<double>> loadTimes_;
  std::weak_ptr<BannerView> newestBanner_;
  std::vector<std::weak_ptr<FullScreenShow>> fullScreenAds_;
  Engine::TaskScope tasks_{"SimulatedFallbackSdk"};
  // Last: stopped and joined first.
  WorkerThread worker_{"fallback sdk"};
};

}  // namespace Platform::Ads
