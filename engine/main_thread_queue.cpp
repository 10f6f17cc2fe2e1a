#include "engine/main_thread_queue.h"

#include "engine/log.h"

#include <exception>

namespace Engine {

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  posted_.notify_one();
}

bool MainThreadQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return actions_.empty();
}

bool MainThreadQueue::WaitForAction(std::chrono::microseconds limit) const {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, limit, [this] { return !actions_.empty(); });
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
