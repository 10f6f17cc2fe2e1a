/*
 * Simulates the fallback ad network: loads and shows finish after configured delays, with outcomes
 * taken from per-unit scripts or from the default options. State changes happen on the main
 * thread, delayed steps go through After, and the app's callbacks are posted to a worker through
 * Raise. Handlers are looked up under a mutex when an event is delivered, so replacing or clearing
 * them affects events already queued. Ads and banner views reach the SDK through a shared cell
 * that its destructor sets to null, so they may outlive it. If an AdScreen is installed, banners
 * and shows are drawn on it; without one, the events still run their course.
 */
#include "platform/ads/simulated_fallback_sdk.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/settings.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/fallback_test_units.h"

#include <fmt/format.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Platform::Ads {
namespace {

int NonNegative(int ms) { return ms < 0 ? 0 : ms; }

// Without a host the time is 0, so loads are still recorded, only without a useful time.
double Now() {
  const Engine::Host* host = Engine::Host::Current();
  return host != nullptr ? host->RealTime() : 0.0;
}

bool IsTestUnit(const std::string& adUnitId) {
  return adUnitId == kFallbackTestBannerUnitId || adUnitId == kFallbackTestInterstitialUnitId ||
         adUnitId == kFallbackTestRewardedUnitId;
}

// No position maps to the anchors CenterLeft or CenterRight; a value outside the cases falls back
// to the bottom center.
AdScreen::BannerAnchor Anchor(FallbackAdPosition position) {
  switch (position) {
    case FallbackAdPosition::TopLeft: return AdScreen::BannerAnchor::TopLeft;
    case FallbackAdPosition::Top: return AdScreen::BannerAnchor::TopCenter;
    case FallbackAdPosition::TopRight: return AdScreen::BannerAnchor::TopRight;
    case FallbackAdPosition::Center: return AdScreen::BannerAnchor::Centered;
    case FallbackAdPosition::BottomLeft: return AdScreen::BannerAnchor::BottomLeft;
    case FallbackAdPosition::Bottom: return AdScreen::BannerAnchor::BottomCenter;
    case FallbackAdPosition::BottomRight: return AdScreen::BannerAnchor::BottomRight;
  }
  return AdScreen::BannerAnchor::BottomCenter;
}

const FallbackAdError kNoFill{3, "No fill."};
const FallbackAdError kCannotDisplay{0, "Internal error: the ad could not be displayed."};
const FallbackAdError kAlreadyUsed{1, "The ad has already been shown."};

// Both parameters are taken by value because they must live in the coroutine across the wait;
// references could dangle once the caller has returned.
Engine::Task<void> AfterTask(int ms, std::function<void()> action) {
  co_await Engine::DelayMs(ms);
  action();
}

}  // namespace

// A banner view: main-thread state, and its handlers, which the worker reads.
class SimulatedFallbackSdk::BannerView final : public FallbackBannerView,
                                               public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::shared_ptr<SimulatedFallbackSdk*> link, std::string adUnitId, FallbackAdSize size,
             FallbackAdPosition position)
      : link_(std::move(link)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

  void SetEvents(FallbackBannerViewEvents events) override {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }
  // Returns a copy, so handlers run without the lock held and may themselves call SetEvents or
  // Destroy without a deadlock.
  FallbackBannerViewEvents Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  void LoadAd(const FallbackAdRequest& /*request*/) override {
    if (destroyed_) return;
    // A null cell means the SDK is gone and the load is silently dropped. The shared pointer
    // passed on keeps the view alive until the load has finished, so the view must be owned by a
    // shared_ptr.
    if (SimulatedFallbackSdk* sdk = *link_) sdk->BannerLoad(shared_from_this());
  }
  // Before a load has filled, this only records the wish; the strip needs loaded_ as well.
  void Show() override {
    if (destroyed_) return;
    showing_ = true;
    UpdateStrip();
  }
  void Hide() override {
    showing_ = false;
    UpdateStrip();
  }
  // Clearing the handlers first silences events that are queued but not yet delivered. No call
  // resets destroyed_, so the view stays dead, and UpdateStrip takes down a strip that is up.
  void Destroy() override {
    SetEvents({});
    destroyed_ = true;
    showing_ = false;
    UpdateStrip();
  }
  std::string ResponseInfo() const override {
    std::lock_guard lock(mutex_);
    return responseInfo_;
  }

  // Main thread: a loaded view shows itself.
  void Loaded(std::string responseInfo) {
    {
      // Only the response text needs the lock here, because ResponseInfo may be read from a
      // handler on the worker; the flags belong to the main thread.
      std::lock_guard lock(mutex_);
      responseInfo_ = std::move(responseInfo);
    }
    loaded_ = true;
    // This overrides an earlier Hide, so a load that fills brings a hidden view back.
    showing_ = true;
    UpdateStrip();
  }
  // A failed reload also takes down the strip of the earlier load, since loaded_ covers only the
  // latest result.
  void Failed() {
    loaded_ = false;
    UpdateStrip();
  }
  bool Destroyed() const { return destroyed_; }
  // Tells whether the view is meant to show, not whether a strip is up: it is true after Show even
  // before a load has filled.
  bool Showing() const { return showing_ && !destroyed_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  FallbackAdPosition Position() const { return position_; }

 private:
  // Brings the strip in line with the three flags. A set stripId_ means a strip is up, so repeated
  // calls neither add a second one nor hide it twice. With no screen installed nothing is drawn,
  // and the next call tries again; if the screen has gone since, the id is simply forgotten.
  void UpdateStrip() {
    AdScreen* screen = AdScreen::Current();
    const bool wanted = showing_ && loaded_ && !destroyed_;
    if (wanted && !stripId_ && screen != nullptr) {
      AdScreen::BannerAd banner;
      banner.network = "Fallback";
      banner.anchor = Anchor(position_);
      banner.width = size_.width;
      banner.height = size_.height;
      stripId_ = screen->ShowBanner(banner);
    } else if (!wanted && stripId_) {
      if (screen != nullptr) screen->HideBanner(*stripId_);
      stripId_.reset();
    }
  }

  // The cell is shared with the SDK: the pointer to it is const, but the SDK pointer inside
  // becomes null when the SDK is destroyed.
  const std::shared_ptr<SimulatedFallbackSdk*> link_;
  const std::string adUnitId_;
  const FallbackAdSize size_;
  const FallbackAdPosition position_;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
  std::optional<AdScreen::AdId> stripId_;
  mutable std::mutex mutex_;
  FallbackBannerViewEvents events_;
  std::string responseInfo_;
};

// What the three full-screen formats share: main-thread state, and handlers the worker reads.
class SimulatedFallbackSdk::FullScreenShow : public std::enable_shared_from_this<FullScreenShow> {
 public:
  FullScreenShow(std::shared_ptr<SimulatedFallbackSdk*> link, std::string adUnitId, std::string format,
                 std::string responseInfo)
      : link_(std::move(link)),
        adUnitId_(std::move(adUnitId)),
        format_(std::move(format)),
        responseInfo_(std::move(responseInfo)) {}
  virtual ~FullScreenShow() = default;

  void StoreEvents(FallbackFullScreenEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }
  FallbackFullScreenEvents Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // An ad can be shown once; being shown, expired or destroyed each rules out a further show.
  bool Showable() const { return !shown_ && !destroyed_; }
  void MarkShown() { shown_ = true; }
  // Between its opening and its end.
  bool OnScreen() const { return onScreen_ && !destroyed_; }
  void SetOnScreen(bool onScreen) { onScreen_ = onScreen; }
  // A show under way still runs to its end. Its later events find no handlers, but the reward
  // callback is held by the show itself and can still be called.
  void MarkDestroyed() {
    StoreEvents({});
    destroyed_ = true;
  }
  const std::string& AdUnitId() const { return adUnitId_; }
  const std::string& Format() const { return format_; }
  const std::string& Response() const { return responseInfo_; }

 protected:
  // With the SDK gone nothing happens, not even a failedToShow event.
  void ShowThis(std::function<void(const FallbackReward&)> earned) {
    if (SimulatedFallbackSdk* sdk = *link_) sdk->Show(shared_from_this(), std::move(earned));
  }

 private:
  const std::shared_ptr<SimulatedFallbackSdk*> link_;
  const std::string adUnitId_;
  const std::string format_;
  const std::string responseInfo_;
  bool shown_ = false;
  bool onScreen_ = false;
  bool destroyed_ = false;
  mutable std::mutex mutex_;
  FallbackFullScreenEvents events_;
};

namespace {

// Joins one public ad interface to the shared state and forwards the calls the formats have in
// common. The concrete classes add only Show, which takes a reward callback just for rewarded ads.
template <class Base>
class SimulatedFullScreen : public Base, public SimulatedFallbackSdk::FullScreenShow {
 public:
  using FullScreenShow::FullScreenShow;
  void SetEvents(FallbackFullScreenEvents events) override { StoreEvents(std::move(events)); }
  bool CanShowAd() const override { return Showable(); }
  void Destroy() override { MarkDestroyed(); }
  std::string ResponseInfo() const override { return Response(); }
};

class SimulatedInterstitial final : public SimulatedFullScreen<FallbackInterstitialAd> {
 public:
  using SimulatedFullScreen::SimulatedFullScreen;
  // The empty callback marks a format without a reward; the end of the show tests for it.
  void Show() override { ShowThis({}); }
};

class SimulatedRewarded final : public SimulatedFullScreen<FallbackRewardedAd> {
 public:
  using SimulatedFullScreen::SimulatedFullScreen;
  void Show(std::function<void(const FallbackReward&)> earned) override {
    // A rewarded ad shown without a reward callback still closes.
    ShowThis(earned ? std::move(earned) : [](const FallbackReward&) {});
  }
};

class SimulatedAppOpen final : public SimulatedFullScreen<FallbackAppOpenAd> {
 public:
  using SimulatedFullScreen::SimulatedFullScreen;
  void Show() override { ShowThis({}); }
};

}  // namespace

// A missing number keeps the default from Options, while the missing switches count as true.
SimulatedFallbackSdk::Options SimulatedFallbackSdk::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  options.initializeDelayMs = settings.GetInt("simulatedAdFallbackInitializeDelayMs", options.initializeDelayMs);
  options.loadDelayMs = settings.GetInt("simulatedAdFallbackLoadDelayMs", options.loadDelayMs);
  options.showMs = settings.GetInt("simulatedAdFallbackShowMs", options.showMs);
  options.load.fills = settings.GetBool("simulatedAdFallbackLoadsFill", true);
  options.show.displays = settings.GetBool("simulatedAdFallbackShowsDisplay", true);
  options.show.earnsReward = settings.GetBool("simulatedAdFallbackEarnsReward", true);
  // Here -1 stands for not set, because 0 is a real choice: the reward then still comes after the
  // closed event, with no added delay.
  const int rewardAfterClosedMs = settings.GetInt("simulatedAdFallbackRewardAfterClosedMs", -1);
  if (rewardAfterClosedMs >= 0) options.show.rewardAfterClosedMs = rewardAfterClosedMs;
  return options;
}

SimulatedFallbackSdk::SimulatedFallbackSdk() : SimulatedFallbackSdk(OptionsFromSettings()) {}

SimulatedFallbackSdk::SimulatedFallbackSdk(Options options)
    : options_(std::move(options)), link_(std::make_shared<SimulatedFallbackSdk*>(this)) {
  options_.initializeDelayMs = NonNegative(options_.initializeDelayMs);
  options_.loadDelayMs = NonNegative(options_.loadDelayMs);
  options_.showMs = NonNegative(options_.showMs);
}

// The destructor body runs before any member is destroyed, so ads and views see null before the
// SDK's parts start to go.
SimulatedFallbackSdk::~SimulatedFallbackSdk() { *link_ = nullptr; }

// The actions passed in capture this, so they rely on tasks_ not running them once the SDK is
// gone.
void SimulatedFallbackSdk::After(int ms, std::function<void()> action) {
  tasks_.Spawn(AfterTask(ms, std::move(action)));
}

void SimulatedFallbackSdk::Raise(std::function<void()> job) { worker_.Post(std::move(job)); }

// Doubled braces print as single ones in fmt. The counter rises before use, so 4 gives
// simulated-5, and loads that fail take no number.
std::string SimulatedFallbackSdk::NextResponseInfo() {
  return fmt::format("{{ResponseId: simulated-{}, MediationAdapterClassName: SimulatedFallbackAdapter}}", ++responses_);
}

// Test units get a default outcome whatever the scripts and options say, and use up nothing. Other
// units take the front of their script, then fall back to the options: with two outcomes scripted,
// the third load gets options_.load.
SimulatedFallbackSdk::LoadOutcome SimulatedFallbackSdk::NextLoad(const std::string& adUnitId) {
  if (IsTestUnit(adUnitId)) return LoadOutcome{};
  auto found = loadScripts_.find(adUnitId);
  if (found == loadScripts_.end() || found->second.empty()) return options_.load;
  const LoadOutcome outcome = found->second.front();
  found->second.pop_front();
  return outcome;
}

// Unlike loads, shows make no exception for test units, so a script applies to them too.
SimulatedFallbackSdk::ShowOutcome SimulatedFallbackSdk::NextShow(const std::string& adUnitId) {
  auto found = showScripts_.find(adUnitId);
  if (found == showScripts_.end() || found->second.empty()) return options_.show;
  const ShowOutcome outcome = found->second.front();
  found->second.pop_front();
  return outcome;
}

// Outcomes are added behind those still waiting, so a second call extends the script and does not
// replace it.
void SimulatedFallbackSdk::ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes) {
  auto& script = loadScripts_[adUnitId];
  script.insert(script.end(), outcomes.begin(), outcomes.end());
}

void SimulatedFallbackSdk::ScriptShows(const std::string& adUnitId, std::vector<ShowOutcome> outcomes) {
  auto& script = showScripts_[adUnitId];
  script.insert(script.end(), outcomes.begin(), outcomes.end());
}

// Each call is counted and answered on its own, even when an earlier one is still waiting. The
// delay passes first, then done is posted to the worker.
void SimulatedFallbackSdk::Initialize(std::function<void()> done) {
  ++initializeCalls_;
  After(options_.initializeDelayMs, [this, done = std::move(done)] {
    Raise([done] {
      if (done) done();
    });
  });
}

FallbackAdSize SimulatedFallbackSdk::AnchoredAdaptiveBannerAdSizeAtFullWidth() const {
  // A portrait phone 360 dp wide; the adaptive height is about 15 % of the width.
  constexpr int kWidth = 360;
  // Multiplying before dividing matters in whole numbers: 360 * 15 / 100 is 54, while 15 / 100
  // alone would be 0.
  return FallbackAdSize{kWidth, kWidth * 15 / 100};
}

std::shared_ptr<FallbackBannerView> SimulatedFallbackSdk::CreateBannerView(const std::string& adUnitId,
                                                                           FallbackAdSize size,
                                                                           FallbackAdPosition position) {
  ++bannerViewsCreated_;
  auto view = std::make_shared<BannerView>(link_, adUnitId, size, position);
  // Only a weak reference is kept, so the caller owns the view. ClickBanner, BannerShowing and
  // BannerPosition look at the newest view alone and find none once it is released.
  newestBanner_ = view;
  return view;
}

void SimulatedFallbackSdk::BannerLoad(const std::shared_ptr<BannerView>& view) {
  loadTimes_[view->AdUnitId()].push_back(Now());
  // A banner load call never throws here: only the full-screen formats take that outcome.
  const LoadOutcome outcome = NextLoad(view->AdUnitId());
  After(options_.loadDelayMs, [this, view, outcome] {
    // A view destroyed during the delay gets no event, though its scripted outcome is already used
    // up.
    if (view->Destroyed()) return;
    if (!outcome.fills) {
      view->Failed();
      Raise([view] {
        if (auto failed = view->Events().loadFailed) failed(kNoFill);
      });
      return;
    }
    // The response text is stored before the event is posted, so a loaded handler that reads
    // ResponseInfo gets the text of this load.
    view->Loaded(NextResponseInfo());
    const FallbackAdValue paid = options_.paid;
    Raise([view, paid] {
      // One copy serves both events, so a loaded handler that replaces the handlers does not
      // change who hears paid.
      const FallbackBannerViewEvents events = view->Events();
      if (events.loaded) events.loaded();
      if (events.paid) events.paid(paid);
    });
  });
}

void SimulatedFallbackSdk::ClickBanner() {
  const std::shared_ptr<BannerView> view = newestBanner_.lock();
  if (!view || view->Destroyed()) return;
  Raise([view] {
    if (auto clicked = view->Events().clicked) clicked();
  });
}

void SimulatedFallbackSdk::ClickFullScreen(const std::string& adUnitId) {
  std::erase_if(fullScreenAds_, [](const std::weak_ptr<FullScreenShow>& ad) { return ad.expired(); });
  for (const std::weak_ptr<FullScreenShow>& weak : fullScreenAds_) {
    const std::shared_ptr<FullScreenShow> ad = weak.lock();
    // Only ads between opening and end can be clicked, and every match gets the event.
    if (!ad || ad->AdUnitId() != adUnitId || !ad->OnScreen()) continue;
    Raise([ad] {
      if (auto clicked = ad->Events().clicked) clicked();
    });
  }
}

// Marking an ad as shown is enough to expire it: CanShowAd turns false and a later Show reports
// kAlreadyUsed. No event is raised, and a show already running carries on.
void SimulatedFallbackSdk::ExpireAds(const std::string& adUnitId) {
  std::erase_if(fullScreenAds_, [](const std::weak_ptr<FullScreenShow>& ad) { return ad.expired(); });
  for (const std::weak_ptr<FullScreenShow>& weak : fullScreenAds_) {
    const std::shared_ptr<FullScreenShow> ad = weak.lock();
    if (ad && ad->AdUnitId() == adUnitId) ad->MarkShown();
  }
}

bool SimulatedFallbackSdk::BannerShowing() const {
  const std::shared_ptr<BannerView> view = newestBanner_.lock();
  return view && view->Showing();
}

std::optional<FallbackAdPosition> SimulatedFallbackSdk::BannerPosition() const {
  const std::shared_ptr<BannerView> view = newestBanner_.lock();
  // A hidden view still has a position; only a destroyed or released one gives none.
  if (!view || view->Destroyed()) return std::nullopt;
  return view->Position();
}

std::vector<double> SimulatedFallbackSdk::LoadTimes(const std::string& adUnitId) const {
  auto found = loadTimes_.find(adUnitId);
  return found == loadTimes_.end() ? std::vector<double>{} : found->second;
}

template <class Impl, class Ad>
void SimulatedFallbackSdk::LoadFullScreen(const std::string& adUnitId, const char* format, LoadCompletion<Ad> done) {
  // Recorded before the outcome is drawn, so loads that throw or fail to fill count as well.
  loadTimes_[adUnitId].push_back(Now());
  const LoadOutcome outcome = NextLoad(adUnitId);
  // Thrown inside the caller's own load call; done is then never called.
  if (outcome.callThrows) throw std::runtime_error("The ad request was rejected.");
  After(options_.loadDelayMs, [this, adUnitId, format = std::string(format), outcome, done = std::move(done)] {
    if (!outcome.fills) {
      Raise([done] {
        if (done) done(nullptr, kNoFill);
      });
      return;
    }
    auto made = std::make_shared<Impl>(link_, adUnitId, format, NextResponseInfo());
    // The list holds weak references, so an ad lives only as long as the app, a queued job or a
    // running show keeps it.
    fullScreenAds_.push_back(made);
    std::shared_ptr<Ad> ad = made;
    Raise([done, ad] {
      if (done) done(ad, std::nullopt);
    });
  });
}

void SimulatedFallbackSdk::LoadInterstitialAd(const std::string& adUnitId, const FallbackAdRequest& /*request*/,
                                              LoadCompletion<FallbackInterstitialAd> done) {
  // The format text travels with the ad and ends up on the placeholder's format label.
  LoadFullScreen<SimulatedInterstitial>(adUnitId, "Interstitial", std::move(done));
}

void SimulatedFallbackSdk::LoadRewardedAd(const std::string& adUnitId, const FallbackAdRequest& /*request*/,
                                          LoadCompletion<FallbackRewardedAd> done) {
  LoadFullScreen<SimulatedRewarded>(adUnitId, "Rewarded", std::move(done));
}

void SimulatedFallbackSdk::LoadAppOpenAd(const std::string& adUnitId, const FallbackAdRequest& /*request*/,
                                         LoadCompletion<FallbackAppOpenAd> done) {
  LoadFullScreen<SimulatedAppOpen>(adUnitId, "App open", std::move(done));
}

void SimulatedFallbackSdk::Show(const std::shared_ptr<FullScreenShow>& ad,
                                std::function<void(const FallbackReward&)> earned) {
  auto failedToShow = [this, ad](const FallbackAdError& error) {
    Raise([ad, error] {
      if (auto failed = ad->Events().failedToShow) failed(error);
    });
  };
  if (!ad->Showable()) return failedToShow(kAlreadyUsed);
  // Marked before the outcome is known, so an ad that fails to display is used up too.
  ad->MarkShown();
  const ShowOutcome outcome = NextShow(ad->AdUnitId());
  if (!outcome.displays) return failedToShow(kCannotDisplay);

  const FallbackAdValue paid = options_.paid;
  // Posted before the timer starts or the placeholder appears, so opened is queued ahead of
  // closed.
  Raise([ad, paid] {
    const FallbackFullScreenEvents events = ad->Events();
    if (events.opened) events.opened();
    if (events.impressionRecorded) events.impressionRecorded();
    if (events.paid) events.paid(paid);
  });
  ad->SetOnScreen(true);

  // Main thread only: whichever of the time running out and the player's close comes first ends it.
  struct Run {
    bool ended = false;
    std::optional<AdScreen::AdId> screenId;
  };
  // Shared because end is copied into both the timer and the close callback, and both copies must
  // see the same flag.
  auto run = std::make_shared<Run>();
  const FallbackReward reward = options_.reward;
  // Ends the show once. With showMs at 5000 and a close at 2000, closed is raised at 2000 without
  // a reward, and the timer at 5000 finds ended set and returns.
  auto end = [this, ad, run, outcome, reward, earned = std::move(earned)](bool byPlayer) {
    if (run->ended) return;
    run->ended = true;
    ad->SetOnScreen(false);
    AdScreen* screen = AdScreen::Current();
    // After the player's close the screen has already removed the panel itself, so only a timeout
    // has to hide it.
    if (!byPlayer && run->screenId && screen != nullptr) screen->HideFullScreen(*run->screenId);
    // Closing early forfeits the reward; only a show that runs its full time can earn it.
    const bool rewards = earned && outcome.earnsReward && !byPlayer;
    auto grant = [this, earned, reward] { Raise([earned, reward] { earned(reward); }); };
    // Normally the reward is posted ahead of closed. With rewardAfterClosedMs at 200, closed goes
    // first and the reward is posted 200 ms later.
    if (rewards && !outcome.rewardAfterClosedMs) grant();
    Raise([ad] {
      if (auto closed = ad->Events().closed) closed();
    });
    if (rewards && outcome.rewardAfterClosedMs) After(*outcome.rewardAfterClosedMs, grant);
  };
  if (AdScreen* screen = AdScreen::Current()) {
    AdScreen::FullScreenAd placeholder;
    placeholder.network = "Fallback";
    placeholder.format = ad->Format();
    placeholder.durationMs = options_.showMs;
    placeholder.closable = true;
    // The placeholder can outlive the SDK, and end uses this, so the cell is checked before end is
    // called.
    run->screenId = screen->ShowFullScreen(placeholder, [link = link_, end] {
      if (*link != nullptr) end(true);
    });
  }
  After(options_.showMs, [end] { end(false); });
}

// Relies on the worker running jobs in the order posted: once this one runs, those queued before
// it are done. Steps still waiting in After are not covered. Calling it from a handler on the
// worker would wait for itself forever.
void SimulatedFallbackSdk::WaitForWorker() {
  std::promise<void> drained;
  std::future<void> done = drained.get_future();
  // Capturing the local promise by reference works because the wait below keeps this frame alive
  // until the job has set it.
  worker_.Post([&drained] { drained.set_value(); });
  done.wait();
}

}  // namespace Platform::Ads
