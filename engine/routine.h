#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

class Routine;

// What a routine step yields: when the scheduler steps the routine again.
enum class YieldKind {
  NextFrame,      // the next frame
  FixedStep,      // the next frame in which a fixed step runs
  ScaledSeconds,  // once the seconds have passed on the scaled clock (stands still at time scale 0)
  RealSeconds,    // once the seconds have passed on the real clock
  Routine,        // once the inner routine has ended; the inner routine is stepped at once
};

// Values a routine yields (`co_yield`). Trivially destructible on purpose: they are built inside
// the yield expression.
struct WaitForNextFrame {
  WaitForNextFrame() = default;
};
// The fixed-step marker; one shared instance is enough, it carries no state.
struct WaitForFixedStep {
  WaitForFixedStep() = default;
};
class WaitForSeconds {
 public:
  explicit WaitForSeconds(double seconds) : seconds_(seconds) {}
  double Seconds() const { return seconds_; }

 private:
  double seconds_;
};
class WaitForRealSeconds {
 public:
  explicit WaitForRealSeconds(double seconds) : seconds_(seconds) {}
  double Seconds() const { return seconds_; }

 private:
  double seconds_;
};

// A resumable routine: a generator coroutine stepped from outside. Nothing runs when it is built;
// each MoveNext runs one step, up to the next `co_yield` (true, Current() tells when to step
// again) or to its end (false). `co_yield` accepts WaitForNextFrame, WaitForFixedStep,
// WaitForSeconds, WaitForRealSeconds or another Routine (moved in: `co_yield std::move(inner)`).
// A failure inside a step ends the routine; MoveNext returns false and Failure() holds it.
// Routines cannot be reset. Move-only.
//
// Usually a routine is not stepped by hand but started on an owner component (routine_runner.h).
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  // True once the routine has ended (or failed); an empty routine counts as ended.
  bool Done() const { return !handle_ || handle_.done(); }

  // Runs one step. True when the step yielded, false when the routine has ended or failed.
  bool MoveNext();
  // Routines cannot be restarted: logs an error and returns false.
  bool Reset();

  // What the last step yielded (only meaningful after MoveNext returned true).
  YieldKind CurrentKind() const;
  double CurrentSeconds() const;
  // Takes the inner routine the last step yielded (YieldKind::Routine); empty otherwise.
  Routine TakeInner();

  // The failure that ended the routine, or null.
  std::exception_ptr Failure() const;

 private:
  // What the last step yielded.
  struct Instruction {
    YieldKind kind = YieldKind::NextFrame;
    double seconds = 0;
    // Set for YieldKind::Routine until taken.
    Handle inner;
  };

  Handle handle_;
};

struct Routine::promise_type {
  Instruction current;
  std::exception_ptr failure;
  bool stepping = false;

  promise_type() = default;
  promise_type(const promise_type&) = delete;
  promise_type& operator=(const promise_type&) = delete;
  ~promise_type() {
    if (current.inner) current.inner.destroy();
  }

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept { failure = std::current_exception(); }

  std::suspend_always yield_value(WaitForNextFrame) noexcept { return Set(YieldKind::NextFrame, 0); }
  std::suspend_always yield_value(const WaitForFixedStep&) noexcept { return Set(YieldKind::FixedStep, 0); }
  std::suspend_always yield_value(WaitForSeconds wait) noexcept { return Set(YieldKind::ScaledSeconds, wait.Seconds()); }
  std::suspend_always yield_value(WaitForRealSeconds wait) noexcept {
    return Set(YieldKind::RealSeconds, wait.Seconds());
  }
  std::suspend_always yield_value(Routine&& inner) noexcept {
    Set(YieldKind::Routine, 0);
    current.inner = std::exchange(inner.handle_, {});
    return {};
  }

  // Routine bodies use co_yield, never co_await.
  template <class T>
  void await_transform(T&&) = delete;

 private:
  std::suspend_always Set(YieldKind kind, double seconds) noexcept {
    if (current.inner) std::exchange(current.inner, {}).destroy();
    current.kind = kind;
    current.seconds = seconds;
    return {};
  }
};

}  // namespace Engine
