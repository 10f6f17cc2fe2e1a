/*
 * Plays a mediation SDK without a network: loads and shows are answered after real-time delays
 * with scripted or default outcomes. A call records itself, updates the unit's state and hands its
 * answer to After or Post, which bring it to the main-thread queue, where the events are raised.
 * Delayed answers carry a generation or show number and are dropped when the unit has moved on.
 * Banners keep their state in one map and mirror it as a strip; interstitials and rewarded ads
 * share one load and show path chosen by Kind. Scripts and counts are kept per ad unit id,
 * whatever the format.
 */
#include "platform/ads/simulated_mediation_sdk.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/settings.h"

#include <utility>

namespace Platform::Ads {
namespace {

constexpr const char* kBannerFormat = "BANNER";
constexpr const char* kInterstitialFormat = "INTER";
constexpr const char* kRewardedFormat = "REWARDED";
constexpr std::size_t kSdkKeyLength = 86;

// Delays from settings or a caller may be negative. The constructor clamps them, so showMs is also
// never negative when it is halved or given to the ad screen.
int NonNegative(int ms) { return ms < 0 ? 0 : ms; }

// Coroutine parameters by value.
Engine::Task<void> RunAfter(double delayMs, std::function<void()> action) {
  // The wait outlives the call that spawned it, so the coroutine frame must own the delay and the
  // action; a reference parameter could dangle by the time the wait ends.
  co_await Engine::DelayMs(delayMs);
  action();
}

AdScreen::BannerAnchor AnchorOf(MediationBannerPosition position) {
  using Anchor = AdScreen::BannerAnchor;
  switch (position) {
    case MediationBannerPosition::TopLeft: return Anchor::TopLeft;
    case MediationBannerPosition::TopCenter: return Anchor::TopCenter;
    case MediationBannerPosition::TopRight: return Anchor::TopRight;
    case MediationBannerPosition::Centered: return Anchor::Centered;
    case MediationBannerPosition::CenterLeft: return Anchor::CenterLeft;
    case MediationBannerPosition::CenterRight: return Anchor::CenterRight;
    case MediationBannerPosition::BottomLeft: return Anchor::BottomLeft;
    case MediationBannerPosition::BottomCenter: return Anchor::BottomCenter;
    case MediationBannerPosition::BottomRight: return Anchor::BottomRight;
  }
  // Reached only by a value outside the enumerators above, such as a cast integer; it matches the
  // default position of a BannerUnit.
  return Anchor::BottomCenter;
}

}  // namespace

SimulatedMediationSdk::SimulatedMediationSdk() : SimulatedMediationSdk(OptionsFromSettings()) {}

// Must run on the main thread: the thread that constructs the object is remembered as mainThread_,
// and OnMainThread compares every later caller with it.
SimulatedMediationSdk::SimulatedMediationSdk(Options options) : options_(options) {
  options_.initializeDelayMs = NonNegative(options_.initializeDelayMs);
  options_.loadDelayMs = NonNegative(options_.loadDelayMs);
  options_.showMs = NonNegative(options_.showMs);
  if (Engine::Host::Current() == nullptr) {
    Engine::Log::Warning("SimulatedMediationSdk: made while no host runs; its events cannot reach the main thread");
  }
}

// Takes down what is still on the ad screen. A placeholder's close callback holds this object, so
// it must not stay up after it. Without a screen there is nothing to remove; pending timers and
// posted actions are dropped by the members' own destruction.
SimulatedMediationSdk::~SimulatedMediationSdk() {
  AdScreen* screen = AdScreen::Current();
  if (screen == nullptr) return;
  for (auto& [id, banner] : banners_) HideStrip(banner);
  for (auto* units : {&interstitials_, &rewarded_}) {
    for (auto& [id, unit] : *units) {
      if (unit.placeholder != 0) screen->HideFullScreen(unit.placeholder);
    }
  }
}

// Each setting falls back to the value Options already holds, so the defaults live only in the
// struct. Negative delays pass through here and are clamped by the constructor. An unknown outcome
// text is logged and leaves the default in place.
SimulatedMediationSdk::Options SimulatedMediationSdk::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  options.initializeDelayMs = settings.GetInt("simulatedAdMediationInitializeDelayMs", options.initializeDelayMs);
  options.loadDelayMs = settings.GetInt("simulatedAdMediationLoadDelayMs", options.loadDelayMs);
  options.showMs = settings.GetInt("simulatedAdMediationShowMs", options.showMs);
  options.revenue = settings.GetDouble("simulatedAdMediationRevenue", options.revenue);
  const std::string load = settings.GetString("simulatedAdMediationLoadOutcome", "fill");
  if (const auto outcome = ParseLoadOutcome(load)) {
    options.load = *outcome;
  } else {
    Engine::Log::Warning("SimulatedMediationSdk: simulatedAdMediationLoadOutcome '{}' is not one of fill, noFill; "
                         "fill is used",
                         load);
  }
  const std::string show = settings.GetString("simulatedAdMediationShowOutcome", "completed");
  if (const auto outcome = ParseShowOutcome(show)) {
    options.show = *outcome;
  } else {
    Engine::Log::Warning("SimulatedMediationSdk: simulatedAdMediationShowOutcome '{}' is not one of completed, "
                         "closedEarly, displayFailed, rewardAfterHidden; completed is used",
                         show);
  }
  return options;
}

// The match is exact and case-sensitive: "nofill" gives nullopt, and OptionsFromSettings then
// warns and keeps Fill.
std::optional<SimulatedMediationSdk::LoadOutcome> SimulatedMediationSdk::ParseLoadOutcome(std::string_view text) {
  if (text == "fill") return LoadOutcome::Fill;
  if (text == "noFill") return LoadOutcome::NoFill;
  return std::nullopt;
}

std::optional<SimulatedMediationSdk::ShowOutcome> SimulatedMediationSdk::ParseShowOutcome(std::string_view text) {
  if (text == "completed") return ShowOutcome::Completed;
  if (text == "closedEarly") return ShowOutcome::ClosedEarly;
  if (text == "displayFailed") return ShowOutcome::DisplayFailed;
  if (text == "rewardAfterHidden") return ShowOutcome::RewardAfterHidden;
  return std::nullopt;
}

// Checks length and characters only, so a key of the right form may still be unknown to a network.
// The ranges are compared by hand, which keeps the result independent of the locale.
bool SimulatedMediationSdk::IsSdkKeyOfTheRightForm(std::string_view sdkKey) {
  if (sdkKey.size() != kSdkKeyLength) return false;
  for (const char c : sdkKey) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_' && c != '-') return false;
  }
  return true;
}

// Queues the action even when called on the main thread, so events raised through it come after
// the calling method has gone on. This lets a method finish its state changes before a handler can
// call back in.
void SimulatedMediationSdk::Post(std::function<void()> action) {
  // The weak pointer is copied into the action because reading alive_ through this would touch a
  // destroyed object. Once the SDK is gone the pointer has expired and the action is skipped.
  const std::weak_ptr<int> alive = alive_;
  const bool queued = mainQueue_.Post([alive, action = std::move(action)] {
    if (!alive.expired()) action();
  });
  if (!queued) Engine::Log::Warning("SimulatedMediationSdk: no host runs; an event was dropped");
}

// Waits in timers_, then goes through Post, so a delayed answer takes its place in the same queue
// as immediate ones. A zero delay skips the timer but still does not run the action inside the
// call.
void SimulatedMediationSdk::After(int delayMs, std::function<void()> action) {
  if (delayMs <= 0) {
    Post(std::move(action));
    return;
  }
  // The lambda is mutable so that it can move the action out; it may therefore run only once, as
  // RunAfter does.
  auto post = [this, action = std::move(action)]() mutable { Post(std::move(action)); };
  timers_.Spawn(RunAfter(delayMs, std::move(post)));
}

void SimulatedMediationSdk::QueueLoadOutcomes(const std::string& adUnitId, const std::vector<LoadOutcome>& outcomes) {
  auto& loads = scripts_[adUnitId].loads;
  loads.insert(loads.end(), outcomes.begin(), outcomes.end());
}

void SimulatedMediationSdk::QueueShowOutcomes(const std::string& adUnitId, const std::vector<ShowOutcome>& outcomes) {
  auto& shows = scripts_[adUnitId].shows;
  shows.insert(shows.end(), outcomes.begin(), outcomes.end());
}

// Takes the front outcome of the unit's script, or the default when it is empty. With a script of
// NoFill, Fill and a default of Fill, the first load fails and all later ones fill. Callers ask
// only when a load really starts, so blocked or shared loads use up nothing.
SimulatedMediationSdk::LoadOutcome SimulatedMediationSdk::NextLoad(const std::string& adUnitId) {
  auto& loads = scripts_[adUnitId].loads;
  if (loads.empty()) return options_.load;
  const LoadOutcome next = loads.front();
  loads.pop_front();
  return next;
}

SimulatedMediationSdk::ShowOutcome SimulatedMediationSdk::NextShow(const std::string& adUnitId) {
  auto& shows = scripts_[adUnitId].shows;
  if (shows.empty()) return options_.show;
  const ShowOutcome next = shows.front();
  shows.pop_front();
  return next;
}

// Checked when a load is called, not when it is answered. With a 300 ms start-up and a 400 ms load
// delay, a load made 100 ms after InitializeSdk still fails with kNotInitialized at about 500 ms,
// although start-up ended at 300 ms.
int SimulatedMediationSdk::LoadBlocker() const {
  if (!initialized_) return kNotInitialized;
  if (!keyValid_) return kInvalidSdkKey;
  return 0;
}

MediationAdInfo SimulatedMediationSdk::Info(const std::string& adUnitId, const char* format) const {
  MediationAdInfo info;
  info.adUnitId = adUnitId;
  info.adFormat = format;
  info.networkName = kNetworkName;
  info.revenue = options_.revenue;
  // Compares the text, since equal pointers are not guaranteed for equal strings. BannerPlacement
  // locks recordsMutex_, which is not recursive, so Info must not be called with that mutex held.
  if (std::string_view(format) == kBannerFormat) info.placement = BannerPlacement(adUnitId);
  return info;
}

// Looks the unit up with find, because operator[] would add an empty script for an id that was
// merely asked about and cannot be used in a const method.
int SimulatedMediationSdk::LoadCount(const std::string& adUnitId) const {
  const auto found = scripts_.find(adUnitId);
  return found == scripts_.end() ? 0 : found->second.loadCount;
}

int SimulatedMediationSdk::ShowCount(const std::string& adUnitId) const {
  const auto found = scripts_.find(adUnitId);
  return found == scripts_.end() ? 0 : found->second.showCount;
}

std::map<std::string, std::string> SimulatedMediationSdk::ExtraParameters(const std::string& adUnitId) const {
  std::lock_guard lock(recordsMutex_);
  const auto found = extraParameters_.find(adUnitId);
  // Returns a copy made under the lock; a reference would let the caller read the map while
  // another thread writes it.
  return found == extraParameters_.end() ? std::map<std::string, std::string>{} : found->second;
}

std::string SimulatedMediationSdk::BannerPlacement(const std::string& adUnitId) const {
  std::lock_guard lock(recordsMutex_);
  const auto found = placements_.find(adUnitId);
  return found == placements_.end() ? std::string() : found->second;
}

std::optional<MediationBannerPosition> SimulatedMediationSdk::BannerPosition(const std::string& adUnitId) const {
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return std::nullopt;
  return found->second.position;
}

std::optional<Engine::Color> SimulatedMediationSdk::BannerBackgroundColor(const std::string& adUnitId) const {
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return std::nullopt;
  return found->second.background;
}

bool SimulatedMediationSdk::BannerShowing(const std::string& adUnitId) const {
  const auto found = banners_.find(adUnitId);
  return found != banners_.end() && found->second.shown && found->second.loaded;
}

// Start-up.

void SimulatedMediationSdk::SetSdkKey(const std::string& sdkKey) {
  startUpCalls_.emplace_back("SetSdkKey");
  sdkKey_ = sdkKey;
}

void SimulatedMediationSdk::SetHasUserConsent(bool hasUserConsent) {
  startUpCalls_.emplace_back("SetHasUserConsent");
  hasUserConsent_ = hasUserConsent;
}

void SimulatedMediationSdk::SetDoNotSell(bool doNotSell) {
  startUpCalls_.emplace_back("SetDoNotSell");
  doNotSell_ = doNotSell;
}

void SimulatedMediationSdk::SetCreativeDebuggerEnabled(bool enabled) {
  startUpCalls_.emplace_back("SetCreativeDebuggerEnabled");
  creativeDebuggerEnabled_ = enabled;
}

// Every call is recorded, but only the first one starts anything. The key is judged now, so a key
// set later has no effect on the outcome.
void SimulatedMediationSdk::InitializeSdk() {
  startUpCalls_.emplace_back("InitializeSdk");
  if (initializing_ || initialized_) return;
  initializing_ = true;
  const bool keyValid = IsSdkKeyOfTheRightForm(sdkKey_);
  if (!keyValid) {
    Engine::Log::Error("SimulatedMediationSdk: the SDK key is not of the network's form (86 letters, digits, '_' or "
                       "'-'); no ad will load");
  }
  After(options_.initializeDelayMs, [this, keyValid] {
    // The flags are set before the event is raised, so a handler that loads an ad at once is no
    // longer turned away as not initialized.
    initializing_ = false;
    initialized_ = true;
    keyValid_ = keyValid;
    MediationSdkConfiguration configuration;
    configuration.isSuccessfullyInitialized = keyValid;
    OnSdkInitializedEvent().Raise(configuration);
  });
}

void SimulatedMediationSdk::ShowMediationDebugger() {
  ++debuggerOpenCount_;
  Engine::Log::Info("SimulatedMediationSdk: the mediation debugger would open now");
}

// Records from any thread.

void SimulatedMediationSdk::SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                         const std::string& value) {
  std::lock_guard lock(recordsMutex_);
  extraParameters_[adUnitId][key] = value;
}

void SimulatedMediationSdk::SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                               const std::string& value) {
  // All formats share one parameter map keyed by ad unit id, so the same id and key set for two
  // formats overwrite each other. The lock is taken in the called method; taking it here as well
  // would deadlock.
  SetBannerLocalExtraParameter(adUnitId, key, value);
}

void SimulatedMediationSdk::SetRewardedLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                           const std::string& value) {
  SetBannerLocalExtraParameter(adUnitId, key, value);
}

void SimulatedMediationSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  std::lock_guard lock(recordsMutex_);
  placements_[adUnitId] = placement;
}

// Banners.

void SimulatedMediationSdk::CreateBanner(const std::string& adUnitId, MediationBannerPosition position) {
  if (!OnMainThread()) {
    Post([this, adUnitId, position] { CreateBanner(adUnitId, position); });
    return;
  }
  const auto [found, created] = banners_.try_emplace(adUnitId);
  BannerUnit& banner = found->second;
  if (created) banner.generation = ++nextGeneration_;
  banner.position = position;
  if (banner.strip != 0) {
    // The strip has to go first, because UpdateStrip does nothing while one is up. Moving the same
    // ad is not a new impression, hence false.
    HideStrip(banner);
    UpdateStrip(adUnitId, banner, false);
  }
}

void SimulatedMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) {
  const auto found = banners_.find(adUnitId);
  // A color set before CreateBanner is dropped, as there is no banner to hold it.
  if (found == banners_.end()) return;
  found->second.background = color;
  if (found->second.strip != 0) {
    HideStrip(found->second);
    UpdateStrip(adUnitId, found->second, false);
  }
}

void SimulatedMediationSdk::LoadBanner(const std::string& adUnitId) {
  ++scripts_[adUnitId].loadCount;
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) {
    // Answered without the load delay and without using up a scripted outcome, though the call is
    // counted.
    Post([this, adUnitId] {
      Banner().OnAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{kNoBanner, "no banner was created for the unit"});
    });
    return;
  }
  BannerUnit& banner = found->second;
  // A second call during a load is counted and otherwise ignored; the one answer in flight serves
  // both.
  if (banner.loading) return;
  banner.loading = true;
  const unsigned generation = banner.generation;
  const int blocker = LoadBlocker();
  // A blocked load leaves the script alone, so the outcomes queued for the unit are still there
  // once loading becomes possible.
  const LoadOutcome outcome = blocker != 0 ? LoadOutcome::NoFill : NextLoad(adUnitId);
  After(options_.loadDelayMs, [this, adUnitId, generation, outcome, blocker] {
    const auto again = banners_.find(adUnitId);
    // The banner may have been destroyed, or destroyed and created again, during the delay. In
    // both cases nobody waits for this answer, so no event is raised.
    if (again == banners_.end() || again->second.generation != generation) return;
    BannerUnit& loadedBanner = again->second;
    loadedBanner.loading = false;
    if (outcome == LoadOutcome::Fill) {
      loadedBanner.loaded = true;
      Banner().OnAdLoadedEvent.Raise(adUnitId, Info(adUnitId, kBannerFormat));
      // A new ad on a banner that shows is a new impression.
      if (loadedBanner.shown) {
        HideStrip(loadedBanner);
        UpdateStrip(adUnitId, loadedBanner, true);
      }
      return;
    }
    // A failed refresh also takes down the ad that was showing. The shown flag stays set, so the
    // next load that fills brings the strip back without another ShowBanner.
    loadedBanner.loaded = false;
    HideStrip(loadedBanner);
    const int code = blocker != 0 ? blocker : kNoFill;
    Banner().OnAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{code, "no ad to show"});
  });
}

// May come before the load has finished: the request is remembered in shown, and the strip comes
// up when the ad arrives. Calling it again while the strip is up changes nothing and pays for no
// second impression.
void SimulatedMediationSdk::ShowBanner(const std::string& adUnitId) {
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return;
  found->second.shown = true;
  UpdateStrip(adUnitId, found->second, true);
}

void SimulatedMediationSdk::HideBanner(const std::string& adUnitId) {
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return;
  found->second.shown = false;
  HideStrip(found->second);
}

void SimulatedMediationSdk::DestroyBanner(const std::string& adUnitId) {
  const auto found = banners_.find(adUnitId);
  if (found == banners_.end()) return;
  HideStrip(found->second);
  // Erasing the entry also forgets position, color and flags, and makes a load still in flight
  // find no banner to answer.
  banners_.erase(found);
}

void SimulatedMediationSdk::ClickBanner(const std::string& adUnitId) {
  if (!BannerShowing(adUnitId)) return;
  Post([this, adUnitId] { Banner().OnAdClickedEvent.Raise(adUnitId, Info(adUnitId, kBannerFormat)); });
}

// Shows the strip of a banner that is shown and loaded, if it is not up yet; an impression is paid
// for when it comes up.
void SimulatedMediationSdk::UpdateStrip(const std::string& adUnitId, BannerUnit& banner, bool impression) {
  // The single gate for a strip to come up: wanted, loaded and not up yet. A caller that needs a
  // redraw must call HideStrip first.
  if (!banner.shown || !banner.loaded || banner.strip != 0) return;
  if (AdScreen* screen = AdScreen::Current()) {
    AdScreen::BannerAd strip;
    strip.network = "Mediation";
    strip.anchor = AnchorOf(banner.position);
    if (banner.background) {
      strip.background = std::array<float, 4>{banner.background->r, banner.background->g, banner.background->b,
                                              banner.background->a};
    }
    banner.strip = screen->ShowBanner(strip);
  } else {
    // No screen: the strip is up all the same, only nobody sees it.
    banner.strip = ~AdScreen::AdId{0};
  }
  if (!impression) return;
  Post([this, adUnitId] {
    // The banner may have been hidden or destroyed between queueing and running; then no revenue
    // is reported.
    if (!BannerShowing(adUnitId)) return;
    Banner().OnAdRevenuePaidEvent.Raise(adUnitId, Info(adUnitId, kBannerFormat));
  });
}

// Changes only the strip, not shown or loaded, so callers can use it for a redraw as well as for a
// real hide. Does nothing when no strip is up.
void SimulatedMediationSdk::HideStrip(BannerUnit& banner) {
  if (banner.strip == 0) return;
  AdScreen* screen = AdScreen::Current();
  if (screen != nullptr && banner.strip != ~AdScreen::AdId{0}) screen->HideBanner(banner.strip);
  banner.strip = 0;
}

// Interstitials and rewarded ads.

SimulatedMediationSdk::FullScreenUnit& SimulatedMediationSdk::UnitOf(Kind kind, const std::string& adUnitId) {
  // Creates the unit on first use. Entries are not erased afterwards, and std::map keeps
  // references valid across insertions, so a returned reference stays good while other units are
  // added.
  return kind == Kind::Interstitial ? interstitials_[adUnitId] : rewarded_[adUnitId];
}

MediationSdk::FullScreenEvents& SimulatedMediationSdk::EventsOf(Kind kind) {
  if (kind == Kind::Interstitial) return Interstitial();
  return Rewarded();
}

void SimulatedMediationSdk::LoadInterstitial(const std::string& adUnitId) {
  if (!OnMainThread()) {
    Post([this, adUnitId] { LoadInterstitial(adUnitId); });
    return;
  }
  LoadFullScreen(Kind::Interstitial, adUnitId);
}

void SimulatedMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
  if (!OnMainThread()) {
    Post([this, adUnitId] { LoadRewardedAd(adUnitId); });
    return;
  }
  LoadFullScreen(Kind::Rewarded, adUnitId);
}

bool SimulatedMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  const auto found = interstitials_.find(adUnitId);
  return found != interstitials_.end() && found->second.ready;
}

bool SimulatedMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  const auto found = rewarded_.find(adUnitId);
  return found != rewarded_.end() && found->second.ready;
}

void SimulatedMediationSdk::ShowInterstitial(const std::string& adUnitId) { ShowFullScreen(Kind::Interstitial, adUnitId); }

void SimulatedMediationSdk::ShowRewardedAd(const std::string& adUnitId) { ShowFullScreen(Kind::Rewarded, adUnitId); }

// Shared by both formats and run on the main thread, to which the two public loads hop first. A
// unit is loaded anew only when it is neither loading nor ready; each call is counted all the
// same.
void SimulatedMediationSdk::LoadFullScreen(Kind kind, const std::string& adUnitId) {
  ++scripts_[adUnitId].loadCount;
  FullScreenUnit& unit = UnitOf(kind, adUnitId);
  const char* format = kind == Kind::Interstitial ? kInterstitialFormat : kRewardedFormat;
  if (unit.loading) return;
  if (unit.ready) {
    Post([this, kind, adUnitId, format] {
      // Asked again when the action runs, because the ready ad may have been shown in the
      // meantime; reporting it loaded would then be untrue.
      if (UnitOf(kind, adUnitId).ready) EventsOf(kind).OnAdLoadedEvent.Raise(adUnitId, Info(adUnitId, format));
    });
    return;
  }
  unit.loading = true;
  const unsigned generation = ++unit.loadGeneration;
  const int blocker = LoadBlocker();
  const LoadOutcome outcome = blocker != 0 ? LoadOutcome::NoFill : NextLoad(adUnitId);
  After(options_.loadDelayMs, [this, kind, adUnitId, format, generation, outcome, blocker] {
    FullScreenUnit& loaded = UnitOf(kind, adUnitId);
    if (loaded.loadGeneration != generation || !loaded.loading) return;
    // Cleared before the event is raised, so a handler can start the next load from inside it,
    // such as a retry after a failure.
    loaded.loading = false;
    if (outcome == LoadOutcome::Fill) {
      loaded.ready = true;
      EventsOf(kind).OnAdLoadedEvent.Raise(adUnitId, Info(adUnitId, format));
      return;
    }
    const int code = blocker != 0 ? blocker : kNoFill;
    EventsOf(kind).OnAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{code, "no ad to show"});
  });
}

// Uses up the ready ad, then queues its displayed and paid events and starts the timer that ends
// the show. The timer counts from this call, not from the displayed event.
void SimulatedMediationSdk::ShowFullScreen(Kind kind, const std::string& adUnitId) {
  ++scripts_[adUnitId].showCount;
  FullScreenUnit& unit = UnitOf(kind, adUnitId);
  const char* format = kind == Kind::Interstitial ? kInterstitialFormat : kRewardedFormat;
  // An ad loaded during a show can be ready while the earlier one is still up. Showing it then
  // fails too, but it stays ready and its scripted outcome is kept.
  if (!unit.ready || unit.show != 0) {
    Post([this, kind, adUnitId, format] {
      EventsOf(kind).OnAdDisplayFailedEvent.Raise(adUnitId, MediationErrorInfo{kAdNotReady, "the ad is not ready"},
                                                  Info(adUnitId, format));
    });
    return;
  }
  // Cleared before the outcome is known, so an ad that fails to display is used up as well and the
  // unit has to load again.
  unit.ready = false;
  const ShowOutcome outcome = NextShow(adUnitId);
  if (outcome == ShowOutcome::DisplayFailed) {
    Post([this, kind, adUnitId, format] {
      EventsOf(kind).OnAdDisplayFailedEvent.Raise(adUnitId, MediationErrorInfo{-1, "the ad failed to display"},
                                                  Info(adUnitId, format));
    });
    return;
  }
  // Counts up before use, so the first number is 1 and 0 stays free to mean that no show runs.
  // Banner generations draw from the same counter.
  const unsigned show = ++nextGeneration_;
  unit.show = show;
  // An interstitial never earns, whatever its outcome; RewardAfterHidden on one therefore plays
  // just like Completed.
  const bool earns = kind == Kind::Rewarded && outcome != ShowOutcome::ClosedEarly;
  const bool rewardAfterHidden = outcome == ShowOutcome::RewardAfterHidden;
  Post([this, kind, adUnitId, format, show] {
    FullScreenUnit& shown = UnitOf(kind, adUnitId);
    if (shown.show != show) return;
    if (AdScreen* screen = AdScreen::Current()) {
      AdScreen::FullScreenAd ad;
      ad.network = "Mediation";
      ad.format = kind == Kind::Interstitial ? "Interstitial" : "Rewarded";
      ad.durationMs = options_.showMs;
      // The player's early close ends the ad as the network does: hidden, without a reward.
      shown.placeholder = screen->ShowFullScreen(ad, [this, kind, adUnitId, show] {
        // The player has already closed the placeholder, so its id is cleared first and EndShow
        // does not ask the screen to hide it again.
        UnitOf(kind, adUnitId).placeholder = 0;
        EndShow(kind, adUnitId, show, false, false);
      });
    }
    Engine::Log::Info("SimulatedMediationSdk: shows a full-screen ad ({}) for {} ms", format, options_.showMs);
    EventsOf(kind).OnAdDisplayedEvent.Raise(adUnitId, Info(adUnitId, format));
    EventsOf(kind).OnAdRevenuePaidEvent.Raise(adUnitId, Info(adUnitId, format));
  });
  // With the default showMs of 4000, ClosedEarly ends after 2000 ms. The placeholder is still
  // given the full time, and EndShow takes it down at the halfway point.
  const int duration = outcome == ShowOutcome::ClosedEarly ? options_.showMs / 2 : options_.showMs;
  After(duration, [this, kind, adUnitId, show, earns, rewardAfterHidden] {
    EndShow(kind, adUnitId, show, earns, rewardAfterHidden);
  });
}

// Ends the show (once): the reward when earned, hidden.
void SimulatedMediationSdk::EndShow(Kind kind, const std::string& adUnitId, unsigned show, bool rewarded,
                                    bool rewardAfterHidden) {
  FullScreenUnit& unit = UnitOf(kind, adUnitId);
  // Both the player's close and the timer end up here, and only the first counts. If show 7 is
  // closed after 1000 ms, its timer at 4000 ms finds 0, or 8 when another show has begun, and
  // leaves that one alone.
  if (unit.show != show) return;
  // Cleared before the events are queued, so a handler of the hidden event can show the next ad if
  // one is ready.
  unit.show = 0;
  if (unit.placeholder != 0) {
    if (AdScreen* screen = AdScreen::Current()) screen->HideFullScreen(unit.placeholder);
    unit.placeholder = 0;
  }
  const char* format = kind == Kind::Interstitial ? kInterstitialFormat : kRewardedFormat;
  auto reward = [this, adUnitId, format] {
    Rewarded().OnAdReceivedRewardEvent.Raise(adUnitId, MediationReward{"coins", 1}, Info(adUnitId, format));
  };
  auto hidden = [this, kind, adUnitId, format] { EventsOf(kind).OnAdHiddenEvent.Raise(adUnitId, Info(adUnitId, format)); };
  // The order of the posts is the order of the events: a normal reward comes before hidden, a late
  // one after it, and an unearned one is not posted at all.
  if (rewarded && !rewardAfterHidden) Post(reward);
  Post(hidden);
  if (rewarded && rewardAfterHidden) Post(reward);
}

}  // namespace Platform::Ads
