#pragma once

#include "platform/ad_network.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace TestSupport {

// An ad network the test drives.
//  - Initialize is held until CompleteInitialize (the scripted result unless one is given).
//  - Loads are counted and make the ad ready at once, or leave it not ready after
//    SetLoadsSucceed(false); SetInterstitialReady / SetRewardedReady set readiness directly.
//  - Showing a ready ad uses it up (it must be loaded again) and holds the close until
//    CompleteInterstitial / CompleteRewarded (the scripted rewarded outcome unless one is given).
//    Showing an ad that is not ready closes at once with false / NotLoaded.
//  - SetAutoComplete(true) answers Initialize and shows before the call returns instead.
// Every callback runs on the thread that completes it (the test's). Banner calls set a flag.
//
// Installs itself as Platform::AdNetwork::Current() when constructed and puts back whatever was
// installed before when destroyed (RAII).
class FakeAdNetwork final : public Platform::AdNetwork {
 public:
  FakeAdNetwork() : previous_(Platform::AdNetwork::SetCurrent(this)) {}
  ~FakeAdNetwork() override { Platform::AdNetwork::SetCurrent(previous_); }
  FakeAdNetwork(const FakeAdNetwork&) = delete;
  FakeAdNetwork& operator=(const FakeAdNetwork&) = delete;

  // Scripting.
  void SetAutoComplete(bool automatic) { Locked([&] { auto_ = automatic; }); }
  void SetInitializeResult(bool ok) { Locked([&] { initializeResult_ = ok; }); }
  void SetLoadsSucceed(bool succeed) { Locked([&] { loadsSucceed_ = succeed; }); }
  void SetInterstitialReady(bool ready) { Locked([&] { interstitialReady_ = ready; }); }
  void SetRewardedReady(bool ready) { Locked([&] { rewardedReady_ = ready; }); }
  void SetRewardedOutcome(RewardedOutcome outcome) { Locked([&] { rewardedOutcome_ = outcome; }); }

  // Completing held calls, oldest first; false when none is held.
  bool CompleteInitialize(std::optional<bool> ok = std::nullopt) {
    std::function<void(bool)> done;
    bool result = false;
    {
      std::lock_guard lock(mutex_);
      if (pendingInitialize_.empty()) return false;
      done = std::move(pendingInitialize_.front());
      pendingInitialize_.pop_front();
      result = ok.value_or(initializeResult_);
      initialized_ = initialized_ || result;
    }
    if (done) done(result);
    return true;
  }
  bool CompleteInterstitial(bool shown = true) {
    std::function<void(bool)> closed;
    {
      std::lock_guard lock(mutex_);
      if (pendingInterstitial_.empty()) return false;
      closed = std::move(pendingInterstitial_.front());
      pendingInterstitial_.pop_front();
    }
    if (closed) closed(shown);
    return true;
  }
  bool CompleteRewarded(std::optional<RewardedOutcome> outcome = std::nullopt) {
    std::function<void(RewardedOutcome)> closed;
    RewardedOutcome result{};
    {
      std::lock_guard lock(mutex_);
      if (pendingRewarded_.empty()) return false;
      closed = std::move(pendingRewarded_.front());
      pendingRewarded_.pop_front();
      result = outcome.value_or(rewardedOutcome_);
    }
    if (closed) closed(result);
    return true;
  }
  std::size_t PendingInitializes() const { return Locked([&] { return pendingInitialize_.size(); }); }
  std::size_t PendingInterstitials() const { return Locked([&] { return pendingInterstitial_.size(); }); }
  std::size_t PendingRewarded() const { return Locked([&] { return pendingRewarded_.size(); }); }

  // Records.
  int InitializeCalls() const { return Locked([&] { return initializeCalls_; }); }
  int InterstitialLoads() const { return Locked([&] { return interstitialLoads_; }); }
  int RewardedLoads() const { return Locked([&] { return rewardedLoads_; }); }
  int InterstitialShows() const { return Locked([&] { return interstitialShows_; }); }
  int RewardedShows() const { return Locked([&] { return rewardedShows_; }); }
  std::string BannerPosition() const { return Locked([&] { return bannerPosition_; }); }

  // The network.
  void Initialize(std::function<void(bool ok)> done) override {
    bool result = false;
    {
      std::lock_guard lock(mutex_);
      ++initializeCalls_;
      if (!auto_) {
        pendingInitialize_.push_back(std::move(done));
        return;
      }
      result = initializeResult_;
      initialized_ = initialized_ || result;
    }
    if (done) done(result);
  }
  bool Initialized() const override { return Locked([&] { return initialized_; }); }

  void ShowBanner(const std::string& position) override {
    Locked([&] {
      bannerVisible_ = true;
      bannerPosition_ = position;
    });
  }
  void HideBanner() override { Locked([&] { bannerVisible_ = false; }); }
  bool BannerVisible() const override { return Locked([&] { return bannerVisible_; }); }

  void LoadInterstitial() override {
    Locked([&] {
      ++interstitialLoads_;
      if (loadsSucceed_) interstitialReady_ = true;
    });
  }
  bool InterstitialReady() const override { return Locked([&] { return interstitialReady_; }); }
  void ShowInterstitial(std::function<void(bool shown)> closed) override {
    bool ready = false;
    {
      std::lock_guard lock(mutex_);
      ++interstitialShows_;
      ready = interstitialReady_;
      interstitialReady_ = false;
      if (ready && !auto_) {
        pendingInterstitial_.push_back(std::move(closed));
        return;
      }
    }
    if (closed) closed(ready);
  }

  void LoadRewarded() override {
    Locked([&] {
      ++rewardedLoads_;
      if (loadsSucceed_) rewardedReady_ = true;
    });
  }
  bool RewardedReady() const override { return Locked([&] { return rewardedReady_; }); }
  void ShowRewarded(std::function<void(RewardedOutcome)> closed) override {
    RewardedOutcome outcome = RewardedOutcome::NotLoaded;
    {
      std::lock_guard lock(mutex_);
      ++rewardedShows_;
      const bool ready = rewardedReady_;
      rewardedReady_ = false;
      if (ready && !auto_) {
        pendingRewarded_.push_back(std::move(closed));
        return;
      }
      if (ready) outcome = rewardedOutcome_;
    }
    if (closed) closed(outcome);
  }

 private:
  template <class F>
  auto Locked(F&& f) const -> decltype(f()) {
    std::lock_guard lock(mutex_);
    return f();
  }

  Platform::AdNetwork* previous_;
  mutable std::mutex mutex_;
  bool auto_ = false;
  bool initializeResult_ = true;
  bool initialized_ = false;
  bool loadsSucceed_ = true;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  RewardedOutcome rewardedOutcome_ = RewardedOutcome::Rewarded;
  bool bannerVisible_ = false;
  std::string bannerPosition_;
  std::deque<std::function<void(bool)>> pendingInitialize_;
  std::deque<std::function<void(bool)>> pendingInterstitial_;
  std::deque<std::function<void(RewardedOutcome)>> pendingRewarded_;
  int initializeCalls_ = 0;
  int interstitialLoads_ = 0;
  int rewardedLoads_ = 0;
  int interstitialShows_ = 0;
  int rewardedShows_ = 0;
};

}  // namespace TestSupport
