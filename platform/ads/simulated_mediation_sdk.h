#pragma once

#include "engine/host.h"
#include "engine/task_scope.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/mediation_sdk.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::Ads {

// A mediation SDK that serves no real ads but behaves like one, scripted per ad unit:
//  - InitializeSdk finishes after the start-up delay. A key that is not of the network's form
//    (86 letters, digits, '_' or '-') is logged (never the key itself) and initialisation still
//    finishes, reporting isSuccessfullyInitialized false; every load then fails (kInvalidSdkKey).
//    Loads before initialisation has finished fail too (kNotInitialized).
//  - A load is answered after the load delay by the unit's next scripted load outcome (the
//    default when its script is empty). A load while the unit is loading shares the answer of the
//    load in flight; a load of a unit that is ready answers loaded again.
//  - A show of a ready interstitial or rewarded ad uses the ad up and plays the unit's next show
//    outcome: displayed (with its revenue paid) and hidden after the show time, the reward before
//    hidden for a rewarded ad that completes. A show of an ad that is not ready fails to display
//    (kAdNotReady). While an AdScreen is installed the ad shows there as the "Mediation" placeholder;
//    the player's early close hides it at once without a reward.
//  - A banner shows once it is both shown and loaded; each loaded ad that shows is a paid
//    impression. While an AdScreen is installed it is a strip at its position.
// Timing runs on the host's real clock; every event is posted to the main-thread queue. The unit
// operations (CreateBanner, SetBannerPlacement, the loads and the extra parameters) are accepted
// from any thread, as a bidding source's callbacks make them: the records at once, the rest on the
// main thread. Everything else is main-thread only. Create it while a host runs; destroying it
// drops every answer not yet given.
class SimulatedMediationSdk final : public MediationSdk {
 public:
  enum class LoadOutcome { Fill, NoFill };
  enum class ShowOutcome {
    // Shown for the whole show time; a rewarded ad earns its reward.
    Completed,
    // The player closes it halfway; a rewarded ad earns nothing.
    ClosedEarly,
    DisplayFailed,
    // A rewarded ad whose reward comes after its hidden event, as some networks deliver it.
    RewardAfterHidden,
  };

  struct Options {
    int initializeDelayMs = 300;
    int loadDelayMs = 400;
    int showMs = 4000;
    LoadOutcome load = LoadOutcome::Fill;
    ShowOutcome show = ShowOutcome::Completed;
    // What each impression earns, in US dollars.
    double revenue = 0.002;
  };

  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -1;
  static constexpr int kInvalidSdkKey = -2;
  static constexpr int kAdNotReady = -23;
  static constexpr int kNoBanner = -24;
  static constexpr const char* kNetworkName = "Simulated Mediated Network";

  // Options from the settings: simulatedAdMediationInitializeDelayMs, simulatedAdMediationLoadDelayMs,
  // simulatedAdMediationShowMs, simulatedAdMediationLoadOutcome ("fill", "noFill"),
  // simulatedAdMediationShowOutcome ("completed", "closedEarly", "displayFailed",
  // "rewardAfterHidden") and simulatedAdMediationRevenue.
  SimulatedMediationSdk();
  explicit SimulatedMediationSdk(Options options);
  ~SimulatedMediationSdk() override;
  SimulatedMediationSdk(const SimulatedMediationSdk&) = delete;
  SimulatedMediationSdk& operator=(const SimulatedMediationSdk&) = delete;

  static Options OptionsFromSettings();
  static std::optional<LoadOutcome> ParseLoadOutcome(std::string_view text);
  static std::optional<ShowOutcome> ParseShowOutcome(std::string_view text);
  static bool IsSdkKeyOfTheRightForm(std::string_view sdkKey);

  // Scripts (main thread): the next outcomes of a unit, in order, before the default.
  void QueueLoadOutcomes(const std::string& adUnitId, const std::vector<LoadOutcome>& outcomes);
  void QueueShowOutcomes(const std::string& adUnitId, const std::vector<ShowOutcome>& outcomes);
  void SetDefaultLoadOutcome(LoadOutcome outcome) { options_.load = outcome; }
  void SetDefaultShowOutcome(ShowOutcome outcome) { options_.show = outcome; }
  // A player's click on the unit's banner: clicked, when it shows.
  void ClickBanner(const std::string& adUnitId);

  // MediationSdk.
  void SetSdkKey(const std::string& sdkKey) override;
  void SetHasUserConsent(bool hasUserConsent) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetCreativeDebuggerEnabled(bool enabled) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                    const std::string& value) override;
  void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                          const std::string& value) override;
  void SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                      const std::string& value) override;
  void CreateBanner(const std::string& adUnitId, MediationBannerPosition position) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) override;
  void LoadBanner(const std::string& adUnitId) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId) override;
  void ShowMediationDebugger() override;

  // What was asked of it. Start-up calls by name, in order ("SetSdkKey", "SetHasUserConsent",
  // "SetDoNotSell", "SetCreativeDebuggerEnabled", "InitializeSdk").
  const std::vector<std::string>& StartUpCalls() const { return startUpCalls_; }
  const std::string& SdkKey() const { return sdkKey_; }
  bool HasUserConsent() const { return hasUserConsent_; }
  bool DoNotSell() const { return doNotSell_; }
  bool CreativeDebuggerEnabled() const { return creativeDebuggerEnabled_; }
  int MediationDebuggerOpenCount() const { return debuggerOpenCount_; }
  // Loads and shows asked of a unit, of any format, whatever came of them.
  int LoadCount(const std::string& adUnitId) const;
  int ShowCount(const std::string& adUnitId) const;
  // Any thread: the unit's extra parameters (by key) and its banner placement.
  std::map<std::string, std::string> ExtraParameters(const std::string& adUnitId) const;
  std::string BannerPlacement(const std::string& adUnitId) const;
  // The unit's banner while it exists.
  bool BannerExists(const std::string& adUnitId) const { return banners_.contains(adUnitId); }
  std::optional<MediationBannerPosition> BannerPosition(const std::string& adUnitId) const;
  std::optional<Engine::Color> BannerBackgroundColor(const std::string& adUnitId) const;
  bool BannerShowing(const std::string& adUnitId) const;

 private:
  struct BannerUnit {
    MediationBannerPosition position = MediationBannerPosition::BottomCenter;
    std::optional<Engine::Color> background;
    bool loading = false;
    bool loaded = false;
    bool shown = false;
    // Tells this banner's load answers from those of a banner destroyed before it.
    unsigned generation = 0;
    AdScreen::AdId strip = 0;
  };
  struct FullScreenUnit {
    bool loading = false;
    bool ready = false;
    unsigned loadGeneration = 0;
    // The show now running, 0 for none.
    unsigned show = 0;
    AdScreen::AdId placeholder = 0;
  };
  struct Script {
    std::deque<LoadOutcome> loads;
    std::deque<ShowOutcome> shows;
    int loadCount = 0;
    int showCount = 0;
  };
  enum class Kind { Interstitial, Rewarded };

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }
  // Raises on the main thread from the queue, unless this SDK is gone by then.
  void Post(std::function<void()> action);
  // Runs the action on the main thread after the real-time delay, through the queue.
  void After(int delayMs, std::function<void()> action);
  LoadOutcome NextLoad(const std::string& adUnitId);
  ShowOutcome NextShow(const std::string& adUnitId);
  // Why no load can succeed now, or 0.
  int LoadBlocker() const;
  MediationAdInfo Info(const std::string& adUnitId, const char* format) const;

  void LoadFullScreen(Kind kind, const std::string& adUnitId);
  void ShowFullScreen(Kind kind, const std::string& adUnitId);
  void EndShow(Kind kind, const std::string& adUnitId, unsigned show, bool rewarded, bool rewardAfterHidden);
  FullScreenUnit& UnitOf(Kind kind, const std::string& adUnitId);
  FullScreenEvents& EventsOf(Kind kind);

  void UpdateStrip(const std::string& adUnitId, BannerUnit& banner, bool impression);
  void HideStrip(BannerUnit& banner);

  Options options_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  Engine::MainThreadHandle mainQueue_;
  // Posted actions hold it weakly: gone with this SDK.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  std::vector<std::string> startUpCalls_;
  std::string sdkKey_;
  bool hasUserConsent_ = false;
  bool doNotSell_ = false;
  bool creativeDebuggerEnabled_ = false;
  bool initializing_ = false;
  bool initialized_ = false;
  bool keyValid_ = false;
  int debuggerOpenCount_ = 0;
  unsigned nextGeneration_ = 0;

  std::map<std::string, Script> scripts_;
  std::map<std::string, BannerUnit> banners_;
  std::map<std::string, FullScreenUnit> interstitials_;
  std::map<std::string, FullScreenUnit> rewarded_;

  // Written from any thread.
  mutable std::mutex recordsMutex_;
  std::map<std::string, std::map<std::string, std::string>> extraParameters_;
  std::map<std::string, std::string> placements_;

  // Last: its pending waits are dropped first.
  Engine::TaskScope timers_{"simulated mediation SDK"};
};

}  // namespace Platform::Ads
