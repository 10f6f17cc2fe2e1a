/*
 * Holds each waiting coroutine handle in live_ under a fresh id, while the lists and timer queues
 * carry only ids. Resuming or cancelling removes the id from live_, and ids left behind elsewhere
 * are skipped when they turn up. In each frame BeginFrame comes first, fixing which frame and
 * fixed-step waits belong to it; ResumeDue then gathers the due ids, resumes their handles and
 * prunes the timer queues.
 */
#include "engine/scheduler.h"

#include <utility>

namespace Engine {

Scheduler::WaitId Scheduler::Register(std::coroutine_handle<> handle) {
  const WaitId id = nextId_++;
  live_.emplace(id, handle);
  return id;
}

Scheduler::WaitId Scheduler::AddNextFrame(std::coroutine_handle<> handle) {
  const WaitId id = Register(handle);
  nextFrame_.push_back(id);
  return id;
}

Scheduler::WaitId Scheduler::AddNextFixedStep(std::coroutine_handle<> handle) {
  const WaitId id = Register(handle);
  nextFixed_.push_back(id);
  return id;
}

Scheduler::WaitId Scheduler::AddRealTimer(double dueRealTime, std::coroutine_handle<> handle) {
  const WaitId id = Register(handle);
  realTimers_.push({dueRealTime, id});
  return id;
}

Scheduler::WaitId Scheduler::AddScaledTimer(double dueScaledTime, std::coroutine_handle<> handle) {
  const WaitId id = Register(handle);
  scaledTimers_.push({dueScaledTime, id});
  return id;
}

Scheduler::WaitId Scheduler::AddCondition(std::function<bool()> condition, std::coroutine_handle<> handle) {
  const WaitId id = Register(handle);
  conditions_.push_back({id, std::move(condition)});
  return id;
}

// The id stays in its list or queue. Ids are handed out by counting up, so the leftover cannot
// match a later wait.
void Scheduler::Cancel(WaitId id) { live_.erase(id); }

void Scheduler::TakeDue(TimerQueue& queue, double now, std::vector<WaitId>& out) {
  // A small tolerance: frame deltas summed in floating point fall just short of round due times.
  constexpr double kTolerance = 1e-9;
  // The top is the earliest timer, so the loop can stop at the first one not due. A timer due at
  // 1.0 fires when now is 0.9999999999; equal due times leave in id order.
  while (!queue.empty() && queue.top().due <= now + kTolerance) {
    out.push_back(queue.top().id);
    queue.pop();
  }
}

void Scheduler::BeginFrame() {
  frameDue_.insert(frameDue_.end(), nextFrame_.begin(), nextFrame_.end());
  nextFrame_.clear();
  // Appended, not swapped: waits from earlier frames in which no fixed step ran may still be here.
  fixedDue_.insert(fixedDue_.end(), nextFixed_.begin(), nextFixed_.end());
  nextFixed_.clear();
}

void Scheduler::ResumeDue(double realTime, double scaledTime, bool fixedStepRan) {
  if (live_.empty()) {
    nextFrame_.clear();
    nextFixed_.clear();
    frameDue_.clear();
    fixedDue_.clear();
    conditions_.clear();
    // Nothing waits: every queued timer was cancelled.
    realTimers_ = TimerQueue();
    scaledTimers_ = TimerQueue();
    return;
  }
  due_.clear();
  due_.swap(frameDue_);
  if (fixedStepRan) {
    due_.insert(due_.end(), fixedDue_.begin(), fixedDue_.end());
    fixedDue_.clear();
  }
  TakeDue(realTimers_, realTime, due_);
  TakeDue(scaledTimers_, scaledTime, due_);
  if (!conditions_.empty()) {
    // Conditions are checked before anything resumes, so each is polled exactly once a frame.
    // A check may itself add waits, so the list is taken out while checking.
    std::vector<Condition> checking;
    checking.swap(conditions_);
    std::vector<Condition> kept;
    kept.reserve(checking.size());
    for (Condition& c : checking) {
      if (!live_.contains(c.id)) continue;
      if (c.check()) {
        due_.push_back(c.id);
      } else {
        kept.push_back(std::move(c));
      }
    }
    // Waits added by the checks themselves go behind the kept ones and are first polled next
    // frame.
    for (Condition& c : conditions_) kept.push_back(std::move(c));
    conditions_.swap(kept);
  }
  // Resume from a private copy: a resumed task may add waits or cancel others.
  std::vector<WaitId> resuming;
  resuming.swap(due_);
  for (WaitId id : resuming) {
    auto it = live_.find(id);
    if (it == live_.end()) continue;
    auto handle = it->second;
    // Erased before resuming, because the resumed task may change live_ and invalidate the
    // iterator, and because a Cancel of this id during the resume must find nothing.
    live_.erase(it);
    handle.resume();
  }
  resuming.clear();
  // Hands the emptied buffer back so its capacity serves the next frame.
  if (due_.empty()) due_.swap(resuming);
  CompactTimers();
}

void Scheduler::CompactTimers() {
  const std::size_t queued = realTimers_.size() + scaledTimers_.size();
  // live_ counts waits of every kind, not just timers. With 100 timers queued, 60 live waits leave
  // the queues alone (100 < 120), while 40 trigger a rebuild.
  if (queued < 64 || queued < 2 * live_.size()) return;
  auto rebuild = [this](TimerQueue& queue) {
    std::vector<Timer> kept;
    kept.reserve(queue.size());
    while (!queue.empty()) {
      if (live_.contains(queue.top().id)) kept.push_back(queue.top());
      queue.pop();
    }
    queue = TimerQueue(std::greater<>(), std::move(kept));
  };
  rebuild(realTimers_);
  rebuild(scaledTimers_);
}

}  // namespace Engine
