/*
 * Turns focus changes into app-open ad shows and keeps a next ad loading. Start loads the first ad
 * and lets focus changes through; a regained focus runs CheckReturn after a short delay, which
 * either uses up the safe-exit flag or goes on to ShowOnResumeAdIfCapPassed. A show stores its
 * time and sets the flag before the ad appears, so that the ad's own return does not bring up
 * another one. A close or a failure to present drops the held ad and loads its successor.
 */
#include "game/ads/app_open_ad_manager.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/ads/ad_log.h"
#include "game/ads/remove_ads.h"
#include "game/util/thread_dispatcher.h"
#include "game/util/wait_and_do_util.h"
#include "platform/analytics.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace FenraStudio::FenraLibs::AdsManager::Core {

namespace {

using Platform::Ads::FallbackAdError;
using Platform::Ads::FallbackAdValue;
using Platform::Ads::FallbackSdk;
using Utilities::ThreadDispatcher;
using Utilities::WaitAndDoUtil;

constexpr std::string_view kName = "AppOpenAdManager";
constexpr int kOnResumeCapSeconds = 60;
// A return sooner than this after an ad was shown is the ad's own return.
constexpr double kTooFastSeconds = 2.0;
constexpr float kResumeCheckDelaySeconds = 0.1f;
constexpr float kShownSafeExitSeconds = 10.0f;
constexpr float kClickedSafeExitSeconds = 5.0f;

void Info(std::string_view operation, std::string_view message) {
  AdLog::Write(Engine::LogLevel::Info, kName, operation, message);
}
void Error(std::string_view operation, std::string_view message) {
  AdLog::Write(Engine::LogLevel::Error, kName, operation, message);
}

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// Without a host the clock reads zero. CheckReturn then takes the return as too fast and the cap
// test fails, so no ad is shown.
double RealtimeSinceStartup() {
  const Engine::Host* host = Engine::Host::Current();
  return host != nullptr ? host->RealTime() : 0.0;
}

void LogAnalytics(std::string_view name) {
  Platform::Analytics* analytics = Platform::Analytics::Current();
  if (analytics == nullptr) {
    Engine::Log::Debug("AppOpenAdManager: no analytics service; the event {} was dropped", name);
    return;
  }
  analytics->LogEvent(std::string(name));
}

}  // namespace

std::string AppOpenAdManager::AdUnitId() { return Engine::Settings::Current().GetString(kAdUnitIdSetting); }

bool AppOpenAdManager::OpenAdCanBeShown() const { return IsAdAvailable() && !isShowingAd && !OwnsRemoveAds(); }

void AppOpenAdManager::Queue(Engine::WeakRef<AppOpenAdManager> self, std::function<void(AppOpenAdManager&)> work) {
  ThreadDispatcher::AddActionFor(self, std::move(work));
}

void AppOpenAdManager::QueueForAd(Engine::WeakRef<AppOpenAdManager> self, std::weak_ptr<AppOpenAd> ad,
                                  std::function<void(AppOpenAdManager&)> work) {
  Queue(self, [ad = std::move(ad), work = std::move(work)](AppOpenAdManager& manager) {
    // An ad that has since been dropped or replaced no longer speaks for the held one.
    const std::shared_ptr<AppOpenAd> from = ad.lock();
    // The test runs with the queued work on the main thread, not when the SDK raised the event. An
    // expired ad locks to null, and the first condition keeps that from matching an empty _ad.
    if (from && from == manager._ad) work(manager);
  });
}

void AppOpenAdManager::SetSafeExitFor(float seconds) {
  IsSafeExit = true;
  WaitAndDoUtil::WaitAndDo(*this, seconds, [] { IsSafeExit = false; });
}

void AppOpenAdManager::Start() {
  openAdOnResumeCap = kOnResumeCapSeconds;
  // This flag and firstOpenChecked both start false, so a focus change that arrives before Start
  // is ignored.
  isUseOnResume = true;
  LoadAd();
  firstOpenChecked = true;
}

void AppOpenAdManager::DestroyAd() {
  if (!_ad) return;
  // The handlers go first, so that nothing Destroy sets off comes back as an event of the dropped
  // ad.
  _ad->SetEvents({});
  _ad->Destroy();
  _ad.reset();
}

void AppOpenAdManager::LoadAd() {
  constexpr std::string_view kOperation = "LoadAd";
  DestroyAd();
  FallbackSdk* sdk = FallbackSdk::Current();
  if (sdk == nullptr) return Error(kOperation, "no fallback SDK is installed");
  // The load can finish after this component is gone, so its callback holds only a weak reference.
  const Engine::WeakRef<AppOpenAdManager> self(this);
  try {
    sdk->LoadAppOpenAd(AdUnitId(), Platform::Ads::FallbackAdRequest{},
                       [self](std::shared_ptr<AppOpenAd> ad, std::optional<FallbackAdError> error) {
                         Queue(self, [ad = std::move(ad), error = std::move(error)](AppOpenAdManager& manager) {
                           manager.HandleLoaded(ad, error);
                         });
                       });
  } catch (const std::exception& e) {
    Error(kOperation, fmt::format("Failed to load the ad. (reason: {})", e.what()));
  }
}

void AppOpenAdManager::HandleLoaded(const std::shared_ptr<AppOpenAd>& ad, const std::optional<FallbackAdError>& error) {
  constexpr std::string_view kOperation = "LoadAd";
  if (error) return Error(kOperation, fmt::format("Failed to load the ad. (reason: {})", error->message));
  if (!ad) return Error(kOperation, "Failed to load the ad. (reason: the load brought no ad)");
  // At most one ad is held.
  DestroyAd();
  _ad = ad;
  _ad->SetEvents(AdEvents(ad));
}

Platform::Ads::FallbackFullScreenEvents AppOpenAdManager::AdEvents(const std::shared_ptr<AppOpenAd>& ad) {
  const Engine::WeakRef<AppOpenAdManager> self(this);
  // The ad keeps these handlers, so a shared pointer inside them would keep the ad alive through
  // itself.
  const std::weak_ptr<AppOpenAd> weak = ad;
  Platform::Ads::FallbackFullScreenEvents events;
  // Closed and failed-to-show make the manager drop its held ad, so they must come from that very
  // ad; a late event of an older one would discard its replacement. The other handlers drop
  // nothing and use the plain queue.
  events.closed = [self, weak] { QueueForAd(self, weak, [](AppOpenAdManager& m) { m.HandleAdClosed(); }); };
  events.failedToShow = [self, weak](const FallbackAdError& error) {
    QueueForAd(self, weak, [error](AppOpenAdManager& m) { m.HandleAdFailedToPresent(error); });
  };
  events.opened = [self] { Queue(self, [](AppOpenAdManager& m) { m.HandleAdOpened(); }); };
  events.impressionRecorded = [self] { Queue(self, [](AppOpenAdManager& m) { m.HandleImpressionRecorded(); }); };
  events.clicked = [self] { Queue(self, [](AppOpenAdManager& m) { m.HandleAdClicked(); }); };
  events.paid = [self](const FallbackAdValue& value) {
    Queue(self, [value](AppOpenAdManager& m) { m.HandleAdPaid(value); });
  };
  return events;
}

void AppOpenAdManager::OnApplicationFocus(bool hasFocus) { OnAppStateChanged(hasFocus); }

void AppOpenAdManager::OnAppStateChanged(bool foreground) {
  if (!isUseOnResume || !firstOpenChecked) return;
  if (!foreground) return Info("OnAppStateChanged", "Application paused");
  // CheckReturn reads the safe-exit flag when the delay ends, so a flag set just after the focus
  // came back still counts.
  WaitAndDoUtil::WaitAndDo(*this, kResumeCheckDelaySeconds, [self = Engine::WeakRef<AppOpenAdManager>(this)] {
    if (AppOpenAdManager* manager = self.Get()) manager->CheckReturn();
  });
}

void AppOpenAdManager::CheckReturn() {
  constexpr std::string_view kOperation = "OnAppStateChanged";
  // Say an ad was shown at 200 s. A return at 201 s is too fast and is made a safe exit here; one
  // at 206 s passes this test but still finds the flag if SetSafeExitFor has not cleared it yet.
  if (RealtimeSinceStartup() - latestTimeShowAd < kTooFastSeconds) {
    IsSafeExit = true;
    Info(kOperation, "**Too fast to count for resume**");
  }
  Info(kOperation, "Application focused");
  if (IsSafeExit) {
    Info(kOperation, "Player previously exited safely");
    // Reading the flag uses it up, whether it was set above or elsewhere: one safe exit excuses
    // one return.
    IsSafeExit = false;
  } else {
    Info(kOperation, "Player previously exited by himself");
    ShowOnResumeAdIfCapPassed();
  }
  Info(kOperation, "Application not paused");
}

void AppOpenAdManager::ShowOnResumeAdIfCapPassed() {
  constexpr std::string_view kOperation = "ShowOnResumeAdIfCapPassed";
  const double now = RealtimeSinceStartup();
  Error(kOperation,
        fmt::format("Openadresumecap {} - Realtimesincestartup = {} - latesttimeshowad {} - openadcanbeshown {}",
                    openAdOnResumeCap, now, latestTimeShowAd, BoolText(OpenAdCanBeShown())));
  // A negative cap turns the on-resume ad off.
  if (openAdOnResumeCap < 0) return;
  // The comparison is strict: with a cap of 60 and a show at 100 s, 160 s is refused and 160.5 s
  // passes. The stored time starts at 0, so the first 60 seconds of a run show nothing either.
  // OpenAdCanBeShown also guarantees that _ad is not null below.
  if (!(now - latestTimeShowAd > openAdOnResumeCap) || !OpenAdCanBeShown()) return;
  // The time and the flag are set before Show, so a focus change caused by the ad already finds
  // both.
  latestTimeShowAd = static_cast<float>(now);
  SetSafeExitFor(kShownSafeExitSeconds);
  _ad->Show();
  LogAnalytics(AppOpenAdEvents::OnResumeTotal);
  Info(kOperation, "Showing Open Ad Again");
}

void AppOpenAdManager::HandleAdClosed() {
  Info("HandleAdClosed", "Closed app open ad");
  _ad.reset();
  isShowingAd = false;
  // The impression event is sent at the close; HandleImpressionRecorded only writes a log line.
  LogAnalytics(AppOpenAdEvents::ImpressionTotal);
  LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresent(const FallbackAdError& error) {
  Info("HandleAdFailedToPresent", fmt::format("Failed to present the ad (reason: {})", error.message));
  // The stored show time stays that of this failed attempt, so the replacement has to wait out the
  // cap too.
  _ad.reset();
  LoadAd();
}

void AppOpenAdManager::HandleAdOpened() {
  Info("HandleAdOpened", "Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAdManager::HandleImpressionRecorded() { Info("HandleImpressionRecorded", "Recorded ad impression"); }

void AppOpenAdManager::HandleAdClicked() {
  // A click can lead out of the game; while the flag is set, coming back from there shows no ad.
  SetSafeExitFor(kClickedSafeExitSeconds);
  LogAnalytics(AppOpenAdEvents::ClickTotal);
  Info("HandleAdClicked", "Open ad clicked");
}

void AppOpenAdManager::HandleAdPaid(const FallbackAdValue& value) {
  Info("HandleAdPaid", fmt::format("Received paid event. (currency: {0}, value: {1}", value.currencyCode, value.value));
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
