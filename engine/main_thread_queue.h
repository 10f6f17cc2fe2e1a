#pragma once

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

 private:
  std::string name_;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace Engine
