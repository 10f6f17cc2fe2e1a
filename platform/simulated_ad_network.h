#pragma once

#include "platform/ad_network.h"
#include "platform/worker_thread.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// An ad network that shows nothing but behaves like one:
//  - Initialize answers `done(ok)` with the configured result.
//  - ShowBanner / HideBanner set a visibility flag (and the position).
//  - LoadInterstitial / LoadRewarded make the ad ready after the load delay (real time), or at
//    once, before the call returns, when the delay is 0. Loading an ad that is ready or loading
//    does nothing.
//  - Show* of a ready ad "shows" it for the show time and then closes it: the interstitial with
//    true, the rewarded ad with the configured outcome. The ad is used up either way and must be
//    loaded again. Show* of an ad that is not ready closes at once with false / NotLoaded
//    (FailedToLoad when its last load failed).
//  - The rewarded outcome also shapes loading: FailedToLoad makes rewarded loads fail, NotLoaded
//    makes them never finish.
// Every callback (Initialize, Show*) is called on the network's worker thread, never inside the
// call that asked for it. Thread-safe. Destruction drops callbacks not yet made.
class SimulatedAdNetwork final : public AdNetwork {
 public:
  struct Options {
    bool initializeSucceeds = true;
    int loadDelayMs = 0;
    int showMs = 0;
    bool interstitialLoads = true;
    RewardedOutcome rewardedOutcome = RewardedOutcome::Rewarded;
  };

  // Options from the settings: `simulatedRewardedResult` ("rewarded", "cancelled",
  // "failedToDisplay", "failedToLoad", "notLoaded"; default "rewarded"),
  // `simulatedAdInitializeSucceeds` (default true), `simulatedAdLoadDelayMs` (default 0),
  // `simulatedAdShowMs` (default 0), `simulatedInterstitialLoads` (default true).
  SimulatedAdNetwork();
  explicit SimulatedAdNetwork(Options options);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  static Options OptionsFromSettings();
  static std::optional<RewardedOutcome> ParseRewardedOutcome(std::string_view text);

  void Initialize(std::function<void(bool ok)> done) override;
  bool Initialized() const override;

  void ShowBanner(const std::string& position) override;
  void HideBanner() override;
  bool BannerVisible() const override;
  std::string BannerPosition() const;

  void LoadInterstitial() override;
  bool InterstitialReady() const override;
  void ShowInterstitial(std::function<void(bool shown)> closed) override;

  void LoadRewarded() override;
  bool RewardedReady() const override;
  void ShowRewarded(std::function<void(RewardedOutcome)> closed) override;

  // Takes effect from the next load or show.
  void SetRewardedOutcome(RewardedOutcome outcome);
  std::thread::id WorkerId() const { return worker_.Id(); }

 private:
  enum class AdState { None, Loading, Ready, LoadFailed, Showing };
  struct Slot {
    AdState state = AdState::None;
    // Tells a finished load from a load that was started before the slot was used.
    unsigned generation = 0;
  };

  // Under the lock.
  void StartLoad(Slot& slot, bool succeeds, bool finishes);

  Options options_;
  mutable std::mutex mutex_;
  bool initialized_ = false;
  bool bannerVisible_ = false;
  std::string bannerPosition_;
  Slot interstitial_;
  Slot rewarded_;
  // Last: stopped and joined first.
  WorkerThread worker_{"ad network"};
};

}  // namespace Platform
