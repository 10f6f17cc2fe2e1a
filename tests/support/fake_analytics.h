#pragma once

#include "platform/analytics.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Analytics that keep every event, in order. Thread-safe.
//
// Installs itself as Platform::Analytics::Current() when constructed and puts back whatever was
// installed before when destroyed (RAII).
class FakeAnalytics final : public Platform::Analytics {
 public:
  struct Event {
    std::string name;
    Parameters parameters;
  };

  FakeAnalytics() : previous_(Platform::Analytics::SetCurrent(this)) {}
  ~FakeAnalytics() override { Platform::Analytics::SetCurrent(previous_); }
  FakeAnalytics(const FakeAnalytics&) = delete;
  FakeAnalytics& operator=(const FakeAnalytics&) = delete;

  void LogEvent(const std::string& name, const Parameters& parameters = {}) override {
    std::lock_guard lock(mutex_);
    if (std::find(ignored_.begin(), ignored_.end(), name) != ignored_.end()) return;
    events_.push_back({name, parameters});
  }
  // Events of that name are no longer kept (a test of the game's own events under the ad
  // networks' revenue events, say).
  void Ignore(const std::string& name) {
    std::lock_guard lock(mutex_);
    ignored_.push_back(name);
  }

  std::vector<Event> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& event : events_) names.push_back(event.name);
    return names;
  }
  int Count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(events_.begin(), events_.end(), [&name](const Event& e) { return e.name == name; }));
  }
  // The latest event of that name.
  std::optional<Event> Last(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
      if (it->name == name) return *it;
    }
    return std::nullopt;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

 private:
  Platform::Analytics* previous_;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::vector<std::string> ignored_;
};

}  // namespace TestSupport
