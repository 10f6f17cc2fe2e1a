#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace Engine {

// Actions handed to the main thread from any thread, run in the order they were posted.
// A drain runs until the queue is empty, so actions posted during the drain (by an action or by
// another thread) run in the same drain. Each action is guarded: a failure is logged and the
// rest still run.
class MainThreadQueue {
 public:
  explicit MainThreadQueue(std::string name = "main-thread queue") : name_(std::move(name)) {}

  // Any thread.
  void Post(std::function<void()> action);
  // Main thread. Returns how many actions ran.
  int Drain();
  bool Empty() const;
  // Main thread. Sleeps until an action is queued or the limit has passed, so that a main thread
  // with nothing to do until another thread answers does not spin; whether one is queued.
  bool WaitForAction(std::chrono::microseconds limit) const;

 private:
  std::string name_;
  mutable std::mutex mutex_;
  mutable std::condition_variable posted_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace Engine
