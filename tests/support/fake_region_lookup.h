#pragma once

#include "platform/region_lookup.h"

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace TestSupport {

// A region lookup the test answers: each Lookup is held until Answer, which runs the completion
// on a thread of its own (as the real lookup's answer comes), and waits for it to return.
// Installs itself as Platform::RegionLookup::Current() while it lives.
class FakeRegionLookup final : public Platform::RegionLookup {
 public:
  FakeRegionLookup() : previous_(Platform::RegionLookup::SetCurrent(this)) {}
  ~FakeRegionLookup() override { Platform::RegionLookup::SetCurrent(previous_); }
  FakeRegionLookup(const FakeRegionLookup&) = delete;
  FakeRegionLookup& operator=(const FakeRegionLookup&) = delete;

  void Lookup(Completion done) override {
    std::lock_guard lock(mutex_);
    ++lookups_;
    pending_.push_back(std::move(done));
  }

  // Answers the oldest held lookup; false when none is held.
  bool Answer(std::optional<Platform::RegionInfo> answer) {
    Completion done;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) return false;
      done = std::move(pending_.front());
      pending_.pop_front();
    }
    std::thread([&done, &answer] { done(std::move(answer)); }).join();
    return true;
  }
  int Lookups() const {
    std::lock_guard lock(mutex_);
    return lookups_;
  }
  std::size_t Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }

 private:
  Platform::RegionLookup* previous_;
  mutable std::mutex mutex_;
  std::deque<Completion> pending_;
  int lookups_ = 0;
};

}  // namespace TestSupport
