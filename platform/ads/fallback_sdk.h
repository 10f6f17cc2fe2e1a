#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform::Ads {

// The fallback ad network's SDK as the game uses it: start-up, one banner view at a time, and
// interstitial, rewarded and app-open ads loaded per ad unit.
//
// Threads: the calls are made on the main thread. Every completion and every event (load
// completions, loaded, load failed, opened, closed, failed to show, clicked, paid, the reward) is
// raised on the SDK's own worker thread, never inside the call that caused it; the receiver hands
// it to the main thread itself. Each load calls its completion exactly once, with an ad or with an
// error. After each show of an ad that could be shown there comes a failed-to-show event or a
// closed event, and for a rewarded ad that earned its reward a reward callback, which may come
// after the closed event. An ad that opens records its impression; a click on it comes while it
// shows. A handler set to none (or an ad destroyed) is not called any more.
// A load call may throw when the SDK rejects it; nothing else throws.

// A new ad request: the SDK's default targeting.
struct FallbackAdRequest {};

// The SDK's request configuration. Child-directed treatment: -1 unspecified, 0 no, 1 yes.
struct FallbackRequestConfiguration {
  static constexpr int kChildDirectedUnspecified = -1;
  int tagForChildDirectedTreatment = kChildDirectedUnspecified;
};

// A load or show error: the SDK's code and its message, as the SDK writes them.
struct FallbackAdError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

// A paid impression: the value in micros of the currency, and the currency's code ("USD").
struct FallbackAdValue {
  std::int64_t value = 0;
  std::string currencyCode;
};

// What a rewarded ad grants.
struct FallbackReward {
  double amount = 0;
  std::string type;
};

// A banner size in density-independent pixels.
struct FallbackAdSize {
  int width = 0;
  int height = 0;
};

// The seven places a banner view is anchored at.
enum class FallbackAdPosition { TopLeft, Top, TopRight, Center, BottomLeft, Bottom, BottomRight };

// Handlers of a banner view's events (worker thread); an empty one is not called.
struct FallbackBannerViewEvents {
  std::function<void()> loaded;
  std::function<void(const FallbackAdError&)> loadFailed;
  std::function<void()> clicked;
  std::function<void(const FallbackAdValue&)> paid;
};

// Handlers of a full-screen ad's events (worker thread); an empty one is not called.
struct FallbackFullScreenEvents {
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const FallbackAdError&)> failedToShow;
  std::function<void(const FallbackAdValue&)> paid;
  std::function<void()> impressionRecorded;
  std::function<void()> clicked;
};

// A banner view. A view that loads an ad shows it at once (hide it to keep it out of sight); a
// view that fails keeps no ad. Destroy removes it for good.
class FallbackBannerView {
 public:
  virtual ~FallbackBannerView() = default;
  // Replaces every handler (empty handlers unsubscribe).
  virtual void SetEvents(FallbackBannerViewEvents events) = 0;
  virtual void LoadAd(const FallbackAdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  // What the network said about the last loaded ad, for the log.
  virtual std::string ResponseInfo() const = 0;
};

// What interstitial, rewarded and app-open ads have in common.
class FallbackFullScreenAd {
 public:
  virtual ~FallbackFullScreenAd() = default;
  virtual void SetEvents(FallbackFullScreenEvents events) = 0;
  // False once shown (an ad shows once) or destroyed.
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
};

class FallbackInterstitialAd : public FallbackFullScreenAd {
 public:
  virtual void Show() = 0;
};

class FallbackRewardedAd : public FallbackFullScreenAd {
 public:
  // `earned` runs (worker thread) when the player has earned the reward.
  virtual void Show(std::function<void(const FallbackReward&)> earned) = 0;
};

class FallbackAppOpenAd : public FallbackFullScreenAd {
 public:
  virtual void Show() = 0;
};

class FallbackSdk {
 public:
  // The ads are shared: the receiver holds one while the SDK's worker still raises its events.
  template <class Ad>
  using LoadCompletion = std::function<void(std::shared_ptr<Ad> ad, std::optional<FallbackAdError> error)>;

  virtual ~FallbackSdk() = default;

  // Whether the app pauses while a full-screen ad shows (an iOS option; kept, otherwise unused).
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const FallbackRequestConfiguration& configuration) = 0;
  // Starts the SDK; `done` runs once (worker thread) when it has started.
  virtual void Initialize(std::function<void()> done) = 0;

  // The anchored adaptive banner size for the current orientation at the full screen width.
  virtual FallbackAdSize AnchoredAdaptiveBannerAdSizeAtFullWidth() const = 0;
  // A new banner view of the unit, hidden and not yet loaded.
  virtual std::shared_ptr<FallbackBannerView> CreateBannerView(const std::string& adUnitId, FallbackAdSize size,
                                                               FallbackAdPosition position) = 0;

  virtual void LoadInterstitialAd(const std::string& adUnitId, const FallbackAdRequest& request,
                                  LoadCompletion<FallbackInterstitialAd> done) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const FallbackAdRequest& request,
                              LoadCompletion<FallbackRewardedAd> done) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, const FallbackAdRequest& request,
                             LoadCompletion<FallbackAppOpenAd> done) = 0;

  static FallbackSdk* Current();
  // Installs an SDK (not owned); nullptr uninstalls. Returns the previous one.
  static FallbackSdk* SetCurrent(FallbackSdk* sdk);
};

}  // namespace Platform::Ads
