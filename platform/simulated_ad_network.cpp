/*
 * Imitates an ad network with flags and timed tasks. Each kind of ad has a Slot that goes from
 * None through Loading to Ready or LoadFailed; a show takes a Ready slot to Showing and then back
 * to None, so it has to be loaded again. Callbacks and delayed steps are posted to worker_, and
 * one mutex guards the slots, options and flags that both threads touch. The tasks run a callback
 * without holding that mutex, so the callback may call this object again.
 */
#include "platform/simulated_ad_network.h"

#include "engine/log.h"
#include "engine/settings.h"

#include <chrono>
#include <utility>

namespace Platform {
namespace {

int NonNegative(int ms) { return ms < 0 ? 0 : ms; }

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(OptionsFromSettings()) {}

SimulatedAdNetwork::SimulatedAdNetwork(Options options) : options_(options) {
  // StartLoad tests the delay for exactly 0, so a configured -5 has to become 0 here to give an
  // immediate load.
  options_.loadDelayMs = NonNegative(options_.loadDelayMs);
  options_.showMs = NonNegative(options_.showMs);
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

SimulatedAdNetwork::Options SimulatedAdNetwork::OptionsFromSettings() {
  const Engine::Settings& settings = Engine::Settings::Current();
  Options options;
  options.initializeSucceeds = settings.GetBool("simulatedAdInitializeSucceeds", true);
  options.loadDelayMs = settings.GetInt("simulatedAdLoadDelayMs", 0);
  options.showMs = settings.GetInt("simulatedAdShowMs", 0);
  options.interstitialLoads = settings.GetBool("simulatedInterstitialLoads", true);
  const std::string result = settings.GetString("simulatedRewardedResult", "rewarded");
  // Names match exactly, case included: "Rewarded" is not recognized, and options keeps its
  // default outcome.
  if (const auto outcome = ParseRewardedOutcome(result)) {
    options.rewardedOutcome = *outcome;
  } else {
    Engine::Log::Warning("SimulatedAdNetwork: simulatedRewardedResult '{}' is not one of rewarded, cancelled, "
                         "failedToDisplay, failedToLoad, notLoaded; rewarded is used",
                         result);
  }
  return options;
}

std::optional<AdNetwork::RewardedOutcome> SimulatedAdNetwork::ParseRewardedOutcome(std::string_view text) {
  if (text == "rewarded") return RewardedOutcome::Rewarded;
  if (text == "cancelled") return RewardedOutcome::Cancelled;
  if (text == "failedToDisplay") return RewardedOutcome::FailedToDisplay;
  if (text == "failedToLoad") return RewardedOutcome::FailedToLoad;
  if (text == "notLoaded") return RewardedOutcome::NotLoaded;
  return std::nullopt;
}

void SimulatedAdNetwork::Initialize(std::function<void(bool ok)> done) {
  worker_.Post([this, done = std::move(done)] {
    bool ok = false;
    {
      // The lock ends with this block because done may call Initialized(), which locks the same
      // non-recursive mutex.
      std::lock_guard lock(mutex_);
      initialized_ = initialized_ || options_.initializeSucceeds;
      ok = initialized_;
    }
    if (done) done(ok);
  });
}

bool SimulatedAdNetwork::Initialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void SimulatedAdNetwork::ShowBanner(const std::string& position) {
  std::lock_guard lock(mutex_);
  bannerVisible_ = true;
  bannerPosition_ = position;
}

void SimulatedAdNetwork::HideBanner() {
  std::lock_guard lock(mutex_);
  bannerVisible_ = false;
}

bool SimulatedAdNetwork::BannerVisible() const {
  std::lock_guard lock(mutex_);
  return bannerVisible_;
}

std::string SimulatedAdNetwork::BannerPosition() const {
  std::lock_guard lock(mutex_);
  return bannerPosition_;
}

void SimulatedAdNetwork::StartLoad(Slot& slot, bool succeeds, bool finishes) {
  // Only a slot in None or LoadFailed starts a load. A load asked for during a show is ignored, so
  // the next one has to wait until the state is None again.
  if (slot.state == AdState::Ready || slot.state == AdState::Loading || slot.state == AdState::Showing) return;
  const AdState outcome = succeeds ? AdState::Ready : AdState::LoadFailed;
  ++slot.generation;
  if (finishes && options_.loadDelayMs == 0) {
    slot.state = outcome;
    return;
  }
  slot.state = AdState::Loading;
  // No task is posted for a load that never finishes: the slot stays in Loading, the ad never
  // reports ready, and a show is answered with NotLoaded.
  if (!finishes) return;
  const unsigned generation = slot.generation;
  // The slot is a member of this object and the worker is joined before the members are destroyed,
  // so the pointer stays valid for as long as a task can run.
  Slot* target = &slot;
  worker_.Post(
      [this, target, generation, outcome] {
        std::lock_guard lock(mutex_);
        // The result counts only for the load that posted this task. If the slot has moved on, say
        // from generation 3 to 4, the late task changes nothing.
        if (target->generation == generation && target->state == AdState::Loading) target->state = outcome;
      },
      std::chrono::milliseconds(options_.loadDelayMs));
}

void SimulatedAdNetwork::LoadInterstitial() {
  std::lock_guard lock(mutex_);
  StartLoad(interstitial_, options_.interstitialLoads, true);
}

bool SimulatedAdNetwork::InterstitialReady() const {
  std::lock_guard lock(mutex_);
  return interstitial_.state == AdState::Ready;
}

void SimulatedAdNetwork::ShowInterstitial(std::function<void(bool shown)> closed) {
  std::lock_guard lock(mutex_);
  if (interstitial_.state != AdState::Ready) {
    // Posted instead of called, since this function still holds the mutex and a callback that
    // loads the ad again would deadlock on it.
    worker_.Post([closed = std::move(closed)] {
      if (closed) closed(false);
    });
    return;
  }
  // Set before the lock is released, so a second show during the show time finds the slot not
  // Ready and is answered with false.
  interstitial_.state = AdState::Showing;
  worker_.Post(
      [this, closed = std::move(closed)] {
        {
          std::lock_guard showLock(mutex_);
          // Cleared before closed runs, so that the callback can load the next ad; in Showing,
          // StartLoad would ignore the request.
          interstitial_.state = AdState::None;
        }
        if (closed) closed(true);
      },
      std::chrono::milliseconds(options_.showMs));
}

void SimulatedAdNetwork::LoadRewarded() {
  std::lock_guard lock(mutex_);
  const RewardedOutcome outcome = options_.rewardedOutcome;
  // FailedToLoad ends the load in LoadFailed and NotLoaded leaves it in Loading. Cancelled and
  // FailedToDisplay load normally and appear only when the show closes.
  StartLoad(rewarded_, outcome != RewardedOutcome::FailedToLoad, outcome != RewardedOutcome::NotLoaded);
}

bool SimulatedAdNetwork::RewardedReady() const {
  std::lock_guard lock(mutex_);
  return rewarded_.state == AdState::Ready;
}

void SimulatedAdNetwork::ShowRewarded(std::function<void(RewardedOutcome)> closed) {
  std::lock_guard lock(mutex_);
  if (rewarded_.state != AdState::Ready) {
    const RewardedOutcome why =
        rewarded_.state == AdState::LoadFailed ? RewardedOutcome::FailedToLoad : RewardedOutcome::NotLoaded;
    worker_.Post([why, closed = std::move(closed)] {
      if (closed) closed(why);
    });
    return;
  }
  rewarded_.state = AdState::Showing;
  // Copied under the lock when the show starts, so a SetRewardedOutcome call made during the show
  // time does not change how this show ends.
  const RewardedOutcome outcome = options_.rewardedOutcome;
  worker_.Post(
      [this, outcome, closed = std::move(closed)] {
        {
          std::lock_guard showLock(mutex_);
          rewarded_.state = AdState::None;
        }
        if (closed) closed(outcome);
      },
      std::chrono::milliseconds(options_.showMs));
}

void SimulatedAdNetwork::SetRewardedOutcome(RewardedOutcome outcome) {
  std::lock_guard lock(mutex_);
  options_.rewardedOutcome = outcome;
}

}  // namespace Platform
