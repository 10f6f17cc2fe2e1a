/*
 * Answers the region question from three places in turn: this run's value, the saved preference,
 * then a platform lookup. Requests made while a lookup runs join the same Flight, which carries
 * the answer from the lookup's thread to each waiting task. The first task to resume clears the
 * flight, and a real answer is kept for the run and saved.
 */
#include "game/ads/fenra_gdpr_utilities.h"

#include "engine/completion_source.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "engine/task_scope.h"
#include "platform/region_lookup.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace FenraStudio::FenraLibs::GDPR {
namespace {

// This run's answer.
std::optional<bool> g_isCustomGdprRegion;
using Answer = std::optional<Platform::RegionInfo>;

// A lookup and the requests waiting for its answer, which arrives on the lookup's thread.
struct Flight {
  std::mutex mutex;
  std::vector<Engine::CompletionSource<Answer>> waiters;
  bool answered = false;
  Answer answer;

  void Give(Answer value) {
    std::vector<Engine::CompletionSource<Answer>> ready;
    {
      std::lock_guard lock(mutex);
      answered = true;
      answer = value;
      ready.swap(waiters);
    }
    // Completed after the mutex is released, so nothing a waiter sets off runs under the lock.
    for (const auto& waiter : ready) waiter.SetResult(value);
  }
  void Wait(const Engine::CompletionSource<Answer>& waiter) {
    std::lock_guard lock(mutex);
    // The answer can come before the waiter does, as when no lookup is installed and Give runs
    // first. Without this branch that waiter would never complete.
    if (answered) {
      waiter.SetResult(answer);
    } else {
      waiters.push_back(waiter);
    }
  }
};
// The lookup in flight (main thread).
std::shared_ptr<Flight> g_inFlight;

std::optional<bool> SavedAnswer() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return std::nullopt;
  // The default of -1 keeps an absent key apart from a saved 0, which is a real answer.
  const int saved = prefs->GetInt(FenraGdprUtilities::IsCustomGdprRegionKey, -1);
  if (saved == 1) return true;
  if (saved == 0) return false;
  return std::nullopt;
}

}  // namespace

std::optional<bool> FenraGdprUtilities::KnownCustomGdprRegion() {
  // Tests whether there is an answer, not what it is: a known false is kept and the store is not
  // read again.
  if (!g_isCustomGdprRegion) g_isCustomGdprRegion = SavedAnswer();
  return g_isCustomGdprRegion;
}

bool FenraGdprUtilities::IsCustomGdprRegion() {
  if (const std::optional<bool> known = KnownCustomGdprRegion()) return *known;
  // After a failed lookup nothing is known and no flight is left, so the next call starts another.
  if (g_inFlight == nullptr) Engine::Spawn(SetCustomGdprRegion());
  return false;
}

bool FenraGdprUtilities::IsCustomRegion(const IPLocationInfo& info) {
  // Both names must match exactly, including case: US with Texas is false, and so is US with "CA".
  return info.country == "US" && (info.region == "California" || info.region == "Virginia");
}

void FenraGdprUtilities::ForgetForRun() {
  g_isCustomGdprRegion.reset();
  // A lookup still running answers its waiters with nothing.
  if (std::shared_ptr<Flight> flight = std::exchange(g_inFlight, nullptr)) flight->Give(std::nullopt);
}

Engine::Task<bool> FenraGdprUtilities::SetCustomGdprRegion() {
  std::shared_ptr<Flight> flight = g_inFlight;
  if (flight == nullptr) {
    flight = std::make_shared<Flight>();
    // Set before the lookup starts, so a request made from here on joins this flight.
    g_inFlight = flight;
    if (Platform::RegionLookup* lookup = Platform::RegionLookup::Current()) {
      lookup->Lookup([flight](Answer answer) { flight->Give(std::move(answer)); });
    } else {
      flight->Give(std::nullopt);
    }
  }
  const Engine::CompletionSource<Answer> mine;
  flight->Wait(mine);
  const Answer answer = co_await mine;
  // Another waiter, ForgetForRun or a newer lookup may have changed g_inFlight during the wait; a
  // flight that is not this one must stay.
  if (g_inFlight == flight) g_inFlight.reset();
  if (!answer) {
    // Asked again at the next start.
    Engine::Log::Error("Exception : the region lookup gave no answer");
    co_return false;
  }
  const bool custom = IsCustomRegion(IPLocationInfo{answer->country, answer->region});
  g_isCustomGdprRegion = custom;
  if (Engine::PrefsStore* prefs = Engine::PrefsStore::Current()) {
    prefs->SetInt(IsCustomGdprRegionKey, custom ? 1 : 0);
    prefs->Flush();
  }
  co_return custom;
}

}  // namespace FenraStudio::FenraLibs::GDPR
