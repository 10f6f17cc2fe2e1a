#pragma once

#include <functional>
#include <string>

namespace Platform {

// An ad network: a banner, interstitials and rewarded ads. Callbacks may arrive on another
// thread; callers hand them to the main thread themselves.
class AdNetwork {
 public:
  enum class RewardedOutcome { Rewarded, Cancelled, FailedToDisplay, FailedToLoad, NotLoaded };

  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void(bool ok)> done) = 0;
  virtual bool Initialized() const = 0;

  virtual void ShowBanner(const std::string& position) = 0;
  virtual void HideBanner() = 0;
  virtual bool BannerVisible() const = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool InterstitialReady() const = 0;
  // Shows a loaded interstitial; `closed(shown)` when it has closed, or at once with false.
  virtual void ShowInterstitial(std::function<void(bool shown)> closed) = 0;

  virtual void LoadRewarded() = 0;
  virtual bool RewardedReady() const = 0;
  virtual void ShowRewarded(std::function<void(RewardedOutcome)> closed) = 0;

  static AdNetwork* Current();
  // Installs a network (not owned); nullptr uninstalls. Returns the previous one.
  static AdNetwork* SetCurrent(AdNetwork* network);
};

}  // namespace Platform
