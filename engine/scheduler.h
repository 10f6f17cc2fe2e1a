#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace Engine {

// Where suspended tasks wait until they are due: the next frame, the next fixed step, a time on
// the real or the scaled clock, or a condition checked once per frame. Timed waits sit in
// queues ordered by due time, so a frame in which nothing falls due costs nothing per waiter.
// A wait is cancelled when the awaiter that made it is destroyed (its coroutine was dropped).
class Scheduler {
 public:
  using WaitId = std::uint64_t;

  WaitId AddNextFrame(std::coroutine_handle<> handle);
  WaitId AddNextFixedStep(std::coroutine_handle<> handle);
  WaitId AddRealTimer(double dueRealTime, std::coroutine_handle<> handle);
  WaitId AddScaledTimer(double dueScaledTime, std::coroutine_handle<> handle);
  WaitId AddCondition(std::function<bool()> condition, std::coroutine_handle<> handle);
  // Forgets a wait; a no-op for one that has already fired.
  void Cancel(WaitId id);

  // Marks the start of a frame: the frame and fixed-step waits made before this point are the
  // ones this frame resumes; waits made later in the frame (even before ResumeDue) wait for the next.
  void BeginFrame();
  // Resumes every wait that is due. Waits added while resuming are due at the earliest next time.
  void ResumeDue(double realTime, double scaledTime, bool fixedStepRan);

  std::size_t PendingCount() const { return live_.size(); }
  // Timer entries still queued, cancelled ones included until the next compaction.
  std::size_t QueuedTimerCount() const { return realTimers_.size() + scaledTimers_.size(); }

 private:
  struct Timer {
    double due;
    WaitId id;
    bool operator>(const Timer& other) const { return due > other.due || (due == other.due && id > other.id); }
  };
  using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<>>;
  struct Condition {
    WaitId id;
    std::function<bool()> check;
  };

  WaitId Register(std::coroutine_handle<> handle);
  static void TakeDue(TimerQueue& queue, double now, std::vector<WaitId>& out);
  // Drops cancelled entries once they outnumber the live ones, so cancelled far-off timers do not pile up.
  void CompactTimers();

  std::unordered_map<WaitId, std::coroutine_handle<>> live_;
  std::vector<WaitId> nextFrame_;
  std::vector<WaitId> nextFixed_;
  std::vector<WaitId> frameDue_;  // taken from nextFrame_ at BeginFrame
  std::vector<WaitId> fixedDue_;  // taken from nextFixed_ at BeginFrame
  TimerQueue realTimers_;
  TimerQueue scaledTimers_;
  std::vector<Condition> conditions_;
  std::vector<WaitId> due_;
  WaitId nextId_ = 1;
};

}  // namespace Engine
