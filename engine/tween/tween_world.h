#pragma once

#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"
#include "engine/tween/tween_record.h"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Host;
}

namespace Engine::Tweening::detail {

// The tween engine's workings: the slot table behind the handles, the update of every held tween
// once per frame, sequences' timelines and the completion waits.
//
// Safe against callbacks (OnUpdate, OnComplete, OnKill, sequence callbacks, getters and setters)
// that create, kill or await tweens while it runs: a pass updates the tweens held when it began
// (new ones start at the next update), a killed tween is skipped at once, and slots are only
// freed when no callback is running, so no record goes away under a callback. Waits resume after
// the pass.
class TweenWorld {
 public:
  TweenWorld(Host& host, TweenEngine& owner);
  ~TweenWorld();
  TweenWorld(const TweenWorld&) = delete;
  TweenWorld& operator=(const TweenWorld&) = delete;

  // The world of the running host, or null.
  static TweenWorld* Current();
  TweenEngine& Owner() { return owner_; }

  Tween CreateTween(std::unique_ptr<TweenDriver> driver, float duration);
  Sequence CreateSequence();

  // The record a handle refers to while its tween is held (in any state), or null.
  TweenRecord* Find(const Tween& tween) const { return Find(tween.index_, tween.generation_); }
  bool IsComplete(const Tween& tween) const;
  // Alive and neither it nor a sequence that owns it paused.
  bool IsPlaying(const Tween& tween) const;

  void Kill(const Tween& tween, bool complete);

  enum class Placement : std::uint8_t { AfterAll, At, WithLast };
  void Add(const Tween& sequence, const Tween& tween, Placement placement, float atSeconds, const char* operation);
  void AddInterval(const Tween& sequence, float seconds);
  void AddCallback(const Tween& sequence, std::function<void()> callback);

  // One frame: scaled tweens advance by the scaled delta, the others by the real one.
  void Update(double scaledDelta, double realDelta);

  // A coroutine that waits for a tween; resumed after a later update finds the tween gone. The
  // ticket takes the wait back (RemoveWaiter) when the waiting coroutine is dropped first.
  std::uint64_t AddWaiter(const Tween& tween, std::coroutine_handle<> handle);
  void RemoveWaiter(std::uint64_t ticket);

  int ActiveCount() const;
  void KillAll();

 private:
  // Counts the callers on the stack; slots are freed when the outermost one leaves.
  class Scope {
   public:
    explicit Scope(TweenWorld& world) : world_(world) { ++world_.depth_; }
    ~Scope() {
      if (--world_.depth_ == 0) world_.FreePending();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TweenWorld& world_;
  };

  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };
  struct Waiter {
    std::uint64_t ticket;
    std::uint32_t index;
    std::uint32_t generation;
    std::coroutine_handle<> handle;
    std::uint64_t awaitedAt;  // the update count when the wait began
  };

  TweenRecord* Find(std::uint32_t index, std::uint32_t generation) const;
  TweenRecord& NewRecord();

  void Step(TweenRecord& tween, double delta);
  void Begin(TweenRecord& tween);
  void PrepareLoop(TweenRecord& tween);
  void ResetPass(TweenRecord& sequence);
  void DriveAt(TweenRecord& tween, int loop, double position, int passes);
  void DriveChildren(TweenRecord& sequence, double to, int passes);
  void DriveChild(TweenRecord& child, double local, int passes);
  void CompleteNow(TweenRecord& tween);
  void Complete(TweenRecord& tween);
  void KillRecord(TweenRecord& tween);
  void DropTree(TweenRecord& tween, TweenRecord::State state);
  void SetTreeState(TweenRecord& tween, TweenRecord::State state);
  void RunKillCallbacks(TweenRecord& tween);
  void ScheduleFree(TweenRecord& tween);
  void FreePending();
  void FreeSlot(TweenRecord& tween);
  bool LinkGone(const TweenRecord& tween) const;
  void ResumeWaiters();

  Host& host_;
  TweenEngine& owner_;
  std::vector<std::unique_ptr<TweenRecord>> slots_;  // records keep their address while callbacks run
  std::deque<std::uint32_t> freeSlots_;              // oldest freed first, so handles stay stale longer
  std::vector<Entry> independent_;                   // tweens updated on their own, in creation order
  std::vector<Entry> pendingFree_;
  std::vector<Waiter> waiters_;
  std::vector<std::uint64_t> due_;
  std::uint64_t updates_ = 0;
  int depth_ = 0;
};

}  // namespace Engine::Tweening::detail
