#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace PlatformTests {

// Collects the values completions are called with, from any thread, and the thread each came
// on, so a test can wait for them without sleeping.
template <class T>
class CompletionProbe {
 public:
  void Add(T value) {
    {
      std::lock_guard lock(mutex_);
      values_.push_back(std::move(value));
      threads_.push_back(std::this_thread::get_id());
    }
    changed_.notify_all();
  }
  // A completion that adds to this probe.
  auto Callback() {
    return [this](T value) { Add(std::move(value)); };
  }

  // Waits until `count` values came; false when the (generous) limit passed first.
  bool WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return values_.size() >= count; });
  }
  // Waits for the first value and gives it (a default value when none came in time).
  T WaitValue() {
    if (!WaitFor(1)) return T{};
    std::lock_guard lock(mutex_);
    return values_.front();
  }

  std::vector<T> Values() const {
    std::lock_guard lock(mutex_);
    return values_;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return values_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<T> values_;
  std::vector<std::thread::id> threads_;
};

}  // namespace PlatformTests
