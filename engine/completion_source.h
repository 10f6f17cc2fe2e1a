#pragma once

#include "engine/host.h"
#include "engine/main_thread_queue.h"
#include "engine/task.h"

#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace Engine {

// The result of work done elsewhere (another thread, a callback), awaited by a task on the main
// thread. SetResult may be called from any thread, once; the awaiting task always resumes on the
// main thread, through the host's queue, never inside SetResult. An awaiting task that is dropped
// before the result arrives is simply not resumed. Copies share one result.
template <class T>
class CompletionSource {
 public:
  // Made on the main thread, while a host runs.
  CompletionSource() : state_(std::make_shared<State>()) {
    if (Host* host = Host::Current()) state_->queue = host->QueueHandle();
  }

  // Any thread. Later calls are ignored.
  void SetResult(T value) const {
    std::coroutine_handle<> waiter;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->value.has_value()) return;
      state_->value.emplace(std::move(value));
      waiter = state_->waiter;
    }
    if (!waiter) return;
    if (auto queue = state_->queue.lock()) {
      queue->Post([state = state_, waiter] {
        {
          std::lock_guard lock(state->mutex);
          if (state->waiter != waiter) return;  // the awaiting task was dropped meanwhile
          state->waiter = {};
        }
        waiter.resume();
      });
    }
  }

  bool HasResult() const {
    std::lock_guard lock(state_->mutex);
    return state_->value.has_value();
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<typename CompletionSource::State> state) : state_(std::move(state)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      std::lock_guard lock(state_->mutex);
      if (state_->waiter == waiting_) state_->waiter = {};
    }
    bool await_ready() const {
      std::lock_guard lock(state_->mutex);
      return state_->value.has_value();
    }
    bool await_suspend(std::coroutine_handle<> h) {
      std::lock_guard lock(state_->mutex);
      if (state_->value.has_value()) return false;  // arrived just now: go on without suspending
      state_->waiter = h;
      waiting_ = h;
      return true;
    }
    T await_resume() {
      waiting_ = {};
      std::lock_guard lock(state_->mutex);
      return *state_->value;
    }

   private:
    std::shared_ptr<typename CompletionSource::State> state_;
    std::coroutine_handle<> waiting_;
  };

  Awaiter operator co_await() const { return Awaiter(state_); }

 private:
  struct State {
    std::mutex mutex;
    std::optional<T> value;
    std::coroutine_handle<> waiter;
    std::weak_ptr<MainThreadQueue> queue;
  };
  std::shared_ptr<State> state_;
};

}  // namespace Engine
