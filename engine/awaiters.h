#pragma once

#include "engine/scheduler.h"
#include "engine/task.h"

#include <coroutine>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Engine {

enum class TimeKind { Scaled, Real };

namespace detail {

Scheduler* CurrentScheduler();
double CurrentTime(TimeKind kind);

// Base of the scheduler waits: cancels its wait when destroyed before it fired, which happens
// when the waiting coroutine is dropped.
class SchedulerWait {
 public:
  SchedulerWait() : scheduler_(CurrentScheduler()) {}
  SchedulerWait(const SchedulerWait&) = delete;
  SchedulerWait& operator=(const SchedulerWait&) = delete;
  ~SchedulerWait() {
    if (id_ != 0 && scheduler_ != nullptr) scheduler_->Cancel(id_);
  }
  void await_resume() const {
    if (scheduler_ == nullptr) throw std::logic_error("a task waited with no host running");
  }

 protected:
  Scheduler* scheduler_;
  Scheduler::WaitId id_ = 0;
};

}  // namespace detail

// Resumes at the next frame's task stage.
class NextFrame : public detail::SchedulerWait {
 public:
  NextFrame() = default;
  bool await_ready() const noexcept { return scheduler_ == nullptr; }
  void await_suspend(std::coroutine_handle<> h) { id_ = scheduler_->AddNextFrame(h); }
};

// Resumes in the next frame in which a fixed step runs.
class NextFixedStep : public detail::SchedulerWait {
 public:
  NextFixedStep() = default;
  bool await_ready() const noexcept { return scheduler_ == nullptr; }
  void await_suspend(std::coroutine_handle<> h) { id_ = scheduler_->AddNextFixedStep(h); }
};

// Resumes once the given time has passed on the chosen clock; a wait of 0 or less resumes in the
// next frame. Scaled time stands still while the time scale is 0; real time never does.
class WaitFor : public detail::SchedulerWait {
 public:
  WaitFor(double seconds, TimeKind kind) : seconds_(seconds), kind_(kind) {}
  bool await_ready() const noexcept { return scheduler_ == nullptr; }
  void await_suspend(std::coroutine_handle<> h) {
    if (seconds_ <= 0) {
      id_ = scheduler_->AddNextFrame(h);
      return;
    }
    const double due = detail::CurrentTime(kind_) + seconds_;
    id_ = kind_ == TimeKind::Real ? scheduler_->AddRealTimer(due, h) : scheduler_->AddScaledTimer(due, h);
  }

 private:
  double seconds_;
  TimeKind kind_;
};

// Scaled seconds (tweens, animation delays, game waits in seconds).
inline WaitFor WaitSeconds(double seconds) { return WaitFor(seconds, TimeKind::Scaled); }
// Real seconds.
inline WaitFor WaitRealSeconds(double seconds) { return WaitFor(seconds, TimeKind::Real); }
// Milliseconds run on real time: polls, holds and delays written in milliseconds.
inline WaitFor DelayMs(double milliseconds) { return WaitFor(milliseconds / 1000.0, TimeKind::Real); }
// Milliseconds on scaled time, where a wait in milliseconds must pause with the game.
inline WaitFor DelayScaledMs(double milliseconds) { return WaitFor(milliseconds / 1000.0, TimeKind::Scaled); }

// Resumes in the first frame whose task stage finds the condition true; no wait when it already
// holds. The condition is checked once per frame.
class WaitUntil : public detail::SchedulerWait {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}
  bool await_ready() const { return scheduler_ == nullptr || condition_(); }
  void await_suspend(std::coroutine_handle<> h) { id_ = scheduler_->AddCondition(std::move(condition_), h); }

 private:
  std::function<bool()> condition_;
};

// Completes when every task has completed; the first failure (in argument order) travels on.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class... Tasks>
Task<void> WhenAll(Tasks... tasks) {
  std::vector<Task<void>> all;
  all.reserve(sizeof...(tasks));
  (all.push_back(std::move(tasks)), ...);
  return WhenAll(std::move(all));
}

}  // namespace Engine
