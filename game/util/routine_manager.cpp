/*
 * Implements the shared runner's on-demand creation and the coroutines that spread work over
 * frames. Each timed coroutine adds up the values of a delta source and yields between steps, so
 * time advances only when the routine is resumed. Longer routines are composed by yielding an
 * inner routine and going on once it has ended. Interruption is polled once per step through a
 * callback, and each routine decides whether its completion callback still runs.
 */
#include "game/util/routine_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/util/guard.h"

#include <string>
#include <string_view>
#include <utility>

namespace FenraStudio::FenraLibs::Utilities {

namespace {

// Returns a reference to one of its arguments, not a copy. The routines hold it across yields, so
// whatever is passed must live as long as the coroutine frame; their own by-value parameters do.
const DeltaTimeFunction& OrDefault(const DeltaTimeFunction& given, const DeltaTimeFunction& fallback) {
  return given ? given : fallback;
}

// The emptiness test comes first because calling an empty std::function throws.
bool Interrupted(const std::function<bool()>& interruptCondition) {
  return interruptCondition && interruptCondition();
}

void InvokeIfSet(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace

RoutineManager* RoutineManager::Instance() {
  // A registered runner is returned before the host and the quit flag are looked at, so quitting
  // blocks only the creation of a new one.
  if (s_instance != nullptr) return s_instance;
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return Fenra::Guard::Fail("RoutineManager.Instance", "no scene host is running", nullptr);
  if (s_isQuitting || host->Quitting()) return nullptr;
  // Its Awake registers it.
  host->CreateNode("RoutineManager")->AddComponent<RoutineManager>();
  return s_instance;
}

void RoutineManager::OnApplicationQuit() { s_isQuitting = true; }

Engine::Routine RoutineManager::WaitForSecondsRoutine(float duration, DeltaTimeFunction deltaTimeFunction,
                                                      std::function<bool()> interruptCondition) {
  const DeltaTimeFunction& delta = OrDefault(deltaTimeFunction, TimeHelper::DeltaTimeFunc());
  float elapsed = 0;
  // The first step skips the end test, so even a duration of 0 waits one frame. With a duration of
  // 1 and a delta of 0.4, elapsed becomes 0.4, 0.8 and 1.2, and the fourth step ends the wait.
  for (bool first = true;; first = false) {
    if (!first && elapsed >= duration) co_return;
    elapsed += delta();
    if (Interrupted(interruptCondition)) co_return;
    co_yield Engine::WaitForNextFrame();
  }
}

Engine::Routine RoutineManager::RunDelayedRoutine(float delayInSeconds, std::function<void()> action,
                                                  std::function<bool()> interruptCondition,
                                                  DeltaTimeFunction deltaTimeFunction) {
  // The condition moves into the inner routine, which ends the same way whether time ran out or it
  // was interrupted; this routine cannot tell the two apart.
  Engine::Routine wait =
      WaitForSecondsRoutine(delayInSeconds, std::move(deltaTimeFunction), std::move(interruptCondition));
  co_yield std::move(wait);
  InvokeIfSet(action);
}

Engine::Routine RoutineManager::RunDelayedInFramesRoutine(std::function<void()> action, int delayInFrames) {
  for (int i = 0; i < delayInFrames; ++i) co_yield Engine::WaitForNextFrame();
  InvokeIfSet(action);
}

Engine::Routine RoutineManager::WaitForFramesRoutine(int delayInFrames) {
  for (int i = 0; i < delayInFrames; ++i) co_yield Engine::WaitForNextFrame();
}

Engine::Routine RoutineManager::LerpRoutine(std::function<void(float)> lerpAction,
                                            std::function<void()> completedAction,
                                            std::function<bool()> interruptCondition,
                                            DeltaTimeFunction deltaTimeFunction, float durationInSeconds,
                                            bool useFixedUpdate) {
  if (!lerpAction) {
    Fenra::Guard::Fail("LerpRoutine", "lerpAction cannot be null");
    co_return;
  }
  const DeltaTimeFunction& delta = OrDefault(
      deltaTimeFunction, useFixedUpdate ? TimeHelper::FixedDeltaTimeFunc() : TimeHelper::DeltaTimeFunc());
  float value = 0;
  // Handled before the loop, which divides by the duration.
  if (durationInSeconds <= 0) {
    lerpAction(1.0f);
    InvokeIfSet(completedAction);
    co_return;
  }
  for (;;) {
    if (Interrupted(interruptCondition)) {
      InvokeIfSet(completedAction);
      co_return;
    }
    // Called before the delta is added, so the first value is exactly 0. With a duration of 1 and
    // a delta of 0.25 the calls get 0, 0.25, 0.5 and 0.75, then the final 1.
    lerpAction(value);
    value += delta() / durationInSeconds;
    if (useFixedUpdate) {
      co_yield s_waitForFixedUpdate;
    } else {
      co_yield Engine::WaitForNextFrame();
    }
    // Tested after the resume, so the final 1 comes a step after the last value below it. It also
    // precedes the interruption test: a lerp that has reached its end delivers the 1 even if the
    // condition has just become true.
    if (value >= 1) {
      lerpAction(1.0f);
      InvokeIfSet(completedAction);
      co_return;
    }
  }
}

Engine::Routine RoutineManager::RunInEveryUpdateForAWhileRoutine(float duration, std::function<void()> actionToRepeat,
                                                                 std::function<void()> completedAction,
                                                                 std::function<bool()> interruptCondition,
                                                                 DeltaTimeFunction deltaTimeFunction) {
  const DeltaTimeFunction& delta = OrDefault(deltaTimeFunction, TimeHelper::DeltaTimeFunc());
  float elapsed = 0;
  for (bool first = true;; first = false) {
    if (!first && elapsed >= duration) {
      InvokeIfSet(completedAction);
      co_return;
    }
    // Added before the action runs, so the action sees a step that is already counted. With a
    // duration of 1 and a delta of 0.4 it runs three times and completedAction follows in the
    // fourth step; with a duration of 0 it runs once.
    elapsed += delta();
    if (Interrupted(interruptCondition)) co_return;
    if (!actionToRepeat) {
      Fenra::Guard::Fail("RunInEveryUpdateForAWhileRoutine", "actionToRepeat cannot be null");
      co_return;
    }
    actionToRepeat();
    co_yield Engine::WaitForNextFrame();
  }
}

Engine::Routine RoutineManager::RunPeriodicallyForAWhileRoutine(float duration, float period,
                                                                std::function<void()> actionToRepeat,
                                                                float firstTimeDelay,
                                                                std::function<void()> completedAction,
                                                                std::function<bool()> interruptCondition,
                                                                DeltaTimeFunction deltaTimeFunction) {
  const DeltaTimeFunction& delta = OrDefault(deltaTimeFunction, TimeHelper::DeltaTimeFunc());
  if (firstTimeDelay > 0) {
    // delta and interruptCondition are copied here, not moved, because the periods below still use
    // them.
    Engine::Routine wait = WaitForSecondsRoutine(firstTimeDelay, delta, interruptCondition);
    co_yield std::move(wait);
  }
  // The state the periods share. The closures point into this frame: each period runs as an
  // inner routine of this one and ends before it.
  float total = 0;
  const auto addToTotal = [&total, &delta] { total += delta(); };
  // Passed to the inner routine as its interrupt condition, so a period also stops early once the
  // whole duration is used up.
  const auto periodsOver = [&total, duration, &interruptCondition] {
    return total >= duration || Interrupted(interruptCondition);
  };
  for (;;) {
    if (!actionToRepeat) {
      Fenra::Guard::Fail("RunPeriodicallyForAWhileRoutine", "actionToRepeat cannot be null");
      co_return;
    }
    actionToRepeat();
    if (Interrupted(interruptCondition)) co_return;
    // The inner routine gets no completion callback, since the end of one period is not the end of
    // the whole run. It counts its own elapsed time against period while addToTotal counts towards
    // duration.
    Engine::Routine periodRoutine = RunInEveryUpdateForAWhileRoutine(period, addToTotal, {}, periodsOver, delta);
    co_yield std::move(periodRoutine);
    // The inner routine ends alike for a finished period, a used-up duration and an interruption,
    // so total decides. With a duration of 1, a period of 0.5 and a delta of 0.25, the action runs
    // at totals 0 and 0.5; at 1 completedAction runs instead of a third action.
    if (total >= duration) {
      InvokeIfSet(completedAction);
      co_return;
    }
  }
}

Engine::Routine RoutineManager::RunForeverInEveryUpdateRoutine(std::function<void()> actionToRepeat,
                                                               std::function<void()> completedAction,
                                                               std::function<bool()> interruptCondition) {
  for (;;) {
    // Tested before the action, so a condition that already holds in the first step gives
    // completedAction without a single actionToRepeat.
    if (Interrupted(interruptCondition)) {
      InvokeIfSet(completedAction);
      co_return;
    }
    if (!actionToRepeat) {
      Fenra::Guard::Fail("RunForeverInEveryUpdateRoutine", "actionToRepeat cannot be null");
      co_return;
    }
    actionToRepeat();
    co_yield Engine::WaitForNextFrame();
  }
}

}  // namespace FenraStudio::FenraLibs::Utilities
