#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Fenra::UI::Events {

// Names one added listener, so that its owner can remove it again; 0 names none.
using ListenerId = std::uint64_t;

// The listeners of one UI event, bound by prefabs or by code, main thread only. Invoking calls a
// snapshot taken at that moment, in the order they were added; a listener removed during the call
// is not called afterwards, one added during the call waits for the next invocation.
template <class... Args>
class ListenerList {
 public:
  ListenerId AddListener(std::function<void(Args...)> listener) {
    if (!listener) return 0;
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->call = std::move(listener);
    entries_.push_back(entry);
    return entry->id;
  }

  // Whether a listener with that id was there.
  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void RemoveAllListeners() {
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
  }

  std::size_t Count() const { return entries_.size(); }

  void Invoke(Args... args) const {
    // Only the snapshot is touched after the first call: a listener may destroy this list's owner
    // structure (for example by adding to the container that holds it).
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& entry : snapshot) {
      if (!entry->removed) entry->call(args...);
    }
  }

 private:
  // Shared between the list and the snapshots of invocations running at the time.
  struct Entry {
    ListenerId id = 0;
    std::function<void(Args...)> call;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 1;
};

}  // namespace Fenra::UI::Events
