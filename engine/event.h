#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
struct SlotState {
  bool connected = true;
};
}  // namespace detail

// Keeps one handler subscribed; unsubscribes when dropped or reset. Move-only.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SlotState> state) : state_(std::move(state)) {}
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (state_) state_->connected = false;
    state_.reset();
  }
  bool Connected() const { return state_ && state_->connected; }

 private:
  std::shared_ptr<detail::SlotState> state_;
};

// A multicast event, main thread only. Raising it calls a snapshot of the handlers subscribed at
// that moment, so a handler may subscribe or unsubscribe others (or itself) during the call; a
// handler unsubscribed during the call is not called afterwards.
template <class... Args>
class Event {
 public:
  Subscription Subscribe(std::function<void(Args...)> handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slots_.push_back(slot);
    // The subscription and the event share the slot's state: whichever lives longer sees the other's end.
    return Subscription(std::shared_ptr<detail::SlotState>(slot, &slot->state));
  }

  void Raise(Args... args) const {
    if (slots_.empty()) return;
    auto snapshot = slots_;
    for (const auto& slot : snapshot) {
      if (slot->state.connected && slot->handler) slot->handler(args...);
    }
    Prune();
  }

  std::size_t HandlerCount() const {
    Prune();
    return slots_.size();
  }
  void Clear() {
    for (auto& s : slots_) s->state.connected = false;
    slots_.clear();
  }

 private:
  struct Slot {
    detail::SlotState state;
    std::function<void(Args...)> handler;
  };
  void Prune() const {
    std::erase_if(slots_, [](const auto& s) { return !s->state.connected; });
  }
  mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace Engine
