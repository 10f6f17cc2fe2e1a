#include "engine/main_thread_queue.h"

#include "engine/log.h"

#include <exception>
#include <thread>

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
    // Under the lock: a waiter being cleared is not called once ClearIdleWaiter has returned. The
    // main thread's own posts need no wake-up: it looks at the queue before it sleeps again.
    if (waiter_ != nullptr && std::this_thread::get_id() != waiterThread_) waiter_->Wake();
  }
  posted_.notify_one();
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return actions_.empty();
}

bool MainThreadQueue::SetIdleWaiter(IdleWaiter* waiter) {
  std::lock_guard lock(mutex_);
  if (waiter_ != nullptr && waiter_ != waiter) {
    Log::Debug("{}: an idle waiter is already set; the new one is only served by frames", name_);
    return false;
  }
  waiter_ = waiter;
  waiterThread_ = std::this_thread::get_id();
  return true;
}

void MainThreadQueue::ClearIdleWaiter(IdleWaiter* waiter) {
  std::lock_guard lock(mutex_);
  if (waiter_ == waiter) waiter_ = nullptr;
}

template <class Done>
void MainThreadQueue::WaitOnWaiter(IdleWaiter* waiter, std::chrono::steady_clock::time_point deadline,
                                   Done done) const {
  using Clock = std::chrono::steady_clock;
  for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
    // Rounded up, so that a wait never ends just short of the deadline and spins.
    const auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - now);
    waiter->Wait(left);
    if (done()) return;
  }
}

bool MainThreadQueue::WaitForAction(std::chrono::microseconds limit) const {
  std::unique_lock lock(mutex_);
  IdleWaiter* waiter = waiter_;
  if (waiter == nullptr) return posted_.wait_for(lock, limit, [this] { return !actions_.empty(); });
  lock.unlock();
  // The waiter is set and cleared on this thread only: it cannot go away during the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (!Empty()) return true;
  WaitOnWaiter(waiter, deadline, [this] { return !Empty(); });
  return !Empty();
}

void MainThreadQueue::Sleep(std::chrono::microseconds duration) const {
  if (duration.count() <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + duration;
  IdleWaiter* waiter = nullptr;
  {
    std::lock_guard lock(mutex_);
    waiter = waiter_;
  }
  if (waiter == nullptr) {
    std::this_thread::sleep_until(deadline);
    return;
  }
  WaitOnWaiter(waiter, deadline, [] { return false; });
}

int MainThreadQueue::Drain() {
  int ran = 0;
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(mutex_);
      if (actions_.empty()) return ran;
      action = std::move(actions_.front());
      actions_.pop_front();
    }
    ++ran;
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error("{}: an action failed: {}", name_, e.what());
    } catch (...) {
      Log::Error("{}: an action failed with an unknown error", name_);
    }
  }
}

}  // namespace Engine
