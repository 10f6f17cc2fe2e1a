#pragma once

#include "platform/remote_config_service.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A remote-configuration service the test scripts: the values a fetch brings, whether fetches
// succeed, whether the dependency check passes. It behaves like the real service otherwise: a
// successful fetch holds the remote values, Activate makes them current (and fails before any
// successful fetch), GetValue gives the activated value over the default. cacheSeconds is only
// recorded.
//
// Immediate mode (the default) completes every call before it returns, on the caller's thread.
// Deferred mode holds each call, effect and completion, until the test runs it with CompleteNext
// or CompleteAll, on the test's thread. Every call is recorded by name.
//
// Installs itself as Platform::RemoteConfigService::Current() when constructed and puts back
// whatever was installed before when destroyed (RAII).
class FakeRemoteConfig final : public Platform::RemoteConfigService {
 public:
  enum class Mode { Immediate, Deferred };

  FakeRemoteConfig() : previous_(Platform::RemoteConfigService::SetCurrent(this)) {}
  ~FakeRemoteConfig() override { Platform::RemoteConfigService::SetCurrent(previous_); }
  FakeRemoteConfig(const FakeRemoteConfig&) = delete;
  FakeRemoteConfig& operator=(const FakeRemoteConfig&) = delete;

  // Scripting.
  void SetMode(Mode mode) { WithLock([&] { mode_ = mode; }); }
  // What the next successful fetch brings (read when the fetch completes).
  void SetRemoteValue(const std::string& key, Value value) { WithLock([&] { remote_[key] = std::move(value); }); }
  void SetRemoteValues(std::map<std::string, Value> values) { WithLock([&] { remote_ = std::move(values); }); }
  void SetFetchSucceeds(bool succeeds) { WithLock([&] { fetchSucceeds_ = succeeds; }); }
  void SetDependenciesAvailable(bool available) { WithLock([&] { dependenciesAvailable_ = available; }); }

  // Deferred calls.
  std::size_t PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }
  // Runs the oldest held call; false when none is held.
  bool CompleteNext() {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return false;
      call = std::move(pending_.front());
      pending_.pop_front();
    }
    call();
    return true;
  }
  // Runs held calls (and any they add) until none is left; how many ran.
  int CompleteAll() {
    int count = 0;
    while (CompleteNext()) ++count;
    return count;
  }

  // Records.
  // "CheckDependencies", "SetDefaults", "Fetch", "Activate", in call order.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::vector<int> FetchCacheSeconds() const {
    std::lock_guard lock(mutex_);
    return fetchCacheSeconds_;
  }
  std::map<std::string, Value> Defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
  }

  // The service.
  void CheckDependencies(Completion done) override {
    Submit("CheckDependencies", [this] { return dependenciesAvailable_; }, std::move(done));
  }
  void SetDefaults(std::map<std::string, Value> defaults, Completion done) override {
    Submit("SetDefaults", [this, defaults = std::move(defaults)] {
      defaults_ = defaults;
      return true;
    }, std::move(done));
  }
  void Fetch(int cacheSeconds, Completion done) override {
    WithLock([&] { fetchCacheSeconds_.push_back(cacheSeconds); });
    Submit("Fetch", [this] {
      lastFetchSucceeded_ = fetchSucceeds_;
      if (fetchSucceeds_) fetched_ = remote_;
      return fetchSucceeds_;
    }, std::move(done));
  }
  bool LastFetchSucceeded() const override {
    std::lock_guard lock(mutex_);
    return lastFetchSucceeded_;
  }
  void Activate(Completion done) override {
    Submit("Activate", [this] {
      if (!fetched_.has_value()) return false;
      active_ = *fetched_;
      return true;
    }, std::move(done));
  }
  std::optional<Value> GetValue(const std::string& key) const override {
    std::lock_guard lock(mutex_);
    if (const auto found = active_.find(key); found != active_.end()) return found->second;
    if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
    return std::nullopt;
  }

 private:
  template <class F>
  void WithLock(F&& f) {
    std::lock_guard lock(mutex_);
    f();
  }

  // `effect` runs under the lock and gives the completion's result; the completion runs outside it.
  void Submit(std::string name, std::function<bool()> effect, Completion done) {
    std::function<void()> call = [this, effect = std::move(effect), done = std::move(done)] {
      bool ok = false;
      {
        std::lock_guard lock(mutex_);
        ok = effect();
      }
      if (done) done(ok);
    };
    bool now = false;
    {
      std::lock_guard lock(mutex_);
      calls_.push_back(std::move(name));
      now = mode_ == Mode::Immediate;
      if (!now) pending_.push_back(std::move(call));
    }
    if (now) call();
  }

  Platform::RemoteConfigService* previous_;
  mutable std::mutex mutex_;
  Mode mode_ = Mode::Immediate;
  bool fetchSucceeds_ = true;
  bool dependenciesAvailable_ = true;
  bool lastFetchSucceeded_ = false;
  std::map<std::string, Value> remote_;
  std::optional<std::map<std::string, Value>> fetched_;
  std::map<std::string, Value> active_;
  std::map<std::string, Value> defaults_;
  std::deque<std::function<void()>> pending_;
  std::vector<std::string> calls_;
  std::vector<int> fetchCacheSeconds_;
};

}  // namespace TestSupport
