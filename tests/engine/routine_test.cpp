/*
 * Tests coroutine routines that pause by yielding a wait or another routine. The first tests step
 * a routine by hand with MoveNext; the later ones start it on a component of a Scene, run frames
 * and watch when it goes on, ends or is stopped. The routines append to a Trace as they run, so
 * comparing it shows which parts ran and in what order. They hold only a pointer to that trace, so
 * it must outlive them. The scheduler's pending count shows whether a stopped routine left a wait
 * behind.
 */
#include "engine/routine.h"
#include "engine/routine_runner.h"
#include "engine/host.h"
#include "engine/node.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Engine::Routine;
using Engine::RoutineHandle;
using Engine::YieldKind;
using TestSupport::TestHost;
using Trace = std::vector<std::string>;

// Adds nothing to a component; it only serves as the owner that routines are started on and
// stopped with.
class Owner final : public Engine::Component {};

// Records "step i" and yields the next frame, count times, then records "end".
Routine Steps(int count, Trace* trace) {
  // With a count of 0 the loop yields nothing, and the routine records "end" and finishes in its
  // first step.
  for (int i = 0; i < count; ++i) {
    trace->push_back("step " + std::to_string(i));
    co_yield Engine::WaitForNextFrame();
  }
  trace->push_back("end");
}

Routine YieldOnce(YieldKind kind, double seconds, Trace* trace) {
  trace->push_back("before");
  switch (kind) {
    case YieldKind::NextFrame: co_yield Engine::WaitForNextFrame(); break;
    case YieldKind::FixedStep: co_yield Engine::WaitForFixedStep(); break;
    case YieldKind::ScaledSeconds: co_yield Engine::WaitForSeconds(seconds); break;
    case YieldKind::RealSeconds: co_yield Engine::WaitForRealSeconds(seconds); break;
    case YieldKind::Routine: {
      // This inner routine ends without waiting, so it adds "end" to the trace and should not hold
      // up the outer one.
      Routine inner = Steps(0, trace);
      co_yield std::move(inner);
      break;
    }
  }
  trace->push_back("after");
}

Routine Throws(Trace* trace) {
  trace->push_back("inner");
  // Yielding first puts the failure in the second step, after the routine has already been started
  // successfully.
  co_yield Engine::WaitForNextFrame();
  throw std::runtime_error("boom");
}

Routine Nested(bool innerYields, Trace* trace) {
  trace->push_back("outer 1");
  Routine inner = Steps(innerYields ? 1 : 0, trace);
  co_yield std::move(inner);
  trace->push_back("outer 2");
  co_yield Engine::WaitForNextFrame();
  trace->push_back("outer 3");
}

Routine AwaitsFailure(Trace* trace) {
  Routine inner = Throws(trace);
  co_yield std::move(inner);
  // Must not be reached: a failed inner routine takes the one awaiting it down too.
  trace->push_back("after inner");
}

bool Contains(const Trace& trace, const std::string& item) {
  return std::find(trace.begin(), trace.end(), item) != trace.end();
}

// The order of the members matters, since each initializer uses the one before it. The two node
// names form the path Parent/Node that the log messages are checked for.
struct Scene {
  TestHost host;
  Engine::Node* parent = host->CreateNode("Parent");
  Engine::Node* node = parent->AddChild("Node");
  Owner* owner = node->AddComponent<Owner>();
};

TEST(RoutineTest, BuildingRunsNothingAndEachStepRunsToTheNextYield) {
  Trace trace;
  Routine routine = YieldOnce(YieldKind::ScaledSeconds, 0.75, &trace);
  // Calling the coroutine only creates it; its body first runs at the first MoveNext.
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(routine.Done());

  EXPECT_TRUE(routine.MoveNext());
  EXPECT_EQ(trace, (Trace{"before"}));
  EXPECT_EQ(routine.CurrentKind(), YieldKind::ScaledSeconds);
  EXPECT_DOUBLE_EQ(routine.CurrentSeconds(), 0.75);

  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(trace, (Trace{"before", "after"}));
  EXPECT_TRUE(routine.Done());
  // Stepping a finished routine is allowed: it returns false and runs nothing, so the trace keeps
  // its two entries.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(trace.size(), 2u);
}

TEST(RoutineTest, YieldedInnerRoutineCanBeTakenAndStepped) {
  Trace trace;
  Routine routine = Nested(true, &trace);
  ASSERT_TRUE(routine.MoveNext());
  ASSERT_EQ(routine.CurrentKind(), YieldKind::Routine);
  // Takes the inner routine out of the outer one, which stays paused at its yield. The caller now
  // steps it, and a second TakeInner below finds nothing.
  Routine inner = routine.TakeInner();
  ASSERT_TRUE(inner.Valid());
  EXPECT_TRUE(inner.MoveNext());
  EXPECT_FALSE(inner.MoveNext());
  EXPECT_EQ(trace, (Trace{"outer 1", "step 0", "end"}));
  EXPECT_FALSE(routine.TakeInner().Valid());
}

TEST(RoutineTest, ResetLogsAnErrorAndLeavesTheRoutineAsItWas) {
  TestSupport::CaptureLog log;
  Trace trace;
  Routine routine = Steps(2, &trace);
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_FALSE(routine.Reset());
  EXPECT_TRUE(log.Contains("Routine::Reset() --> a routine cannot be reset", Engine::LogLevel::Error));
  // Goes on with step 1; had the reset done anything, "step 0" would appear a second time.
  EXPECT_TRUE(routine.MoveNext());
  EXPECT_EQ(trace, (Trace{"step 0", "step 1"}));
}

TEST(RoutineTest, FailureInAStepEndsTheRoutineAndIsKept) {
  Trace trace;
  Routine routine = Throws(&trace);
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_EQ(routine.Failure(), nullptr);
  // The exception does not escape from MoveNext. It ends the routine, which looks like a normal
  // end until Failure is asked.
  EXPECT_FALSE(routine.MoveNext());
  EXPECT_TRUE(routine.Done());
  ASSERT_NE(routine.Failure(), nullptr);
  EXPECT_THROW(std::rethrow_exception(routine.Failure()), std::runtime_error);
}

struct YieldCase {
  const char* name;
  YieldKind kind;
  double seconds;
  double timeScale;
  double frameSeconds;
  int framesUntilResumed;  // -1: not within 16 frames
};

// GoogleTest finds this by argument type and prints the name of a failing case instead of its raw
// bytes.
void PrintTo(const YieldCase& c, std::ostream* os) { *os << c.name; }

class RoutineYieldTest : public ::testing::TestWithParam<YieldCase> {};

TEST_P(RoutineYieldTest, StepsAgainWhenTheYieldFallsDue) {
  const YieldCase& c = GetParam();
  Scene scene;
  scene.host->SetTimeScale(c.timeScale);
  // Twice the frame length of 0.125 used by the cases, so a fixed step falls due only on the
  // second frame.
  scene.host->SetFixedDeltaTime(0.25);
  Trace trace;
  const RoutineHandle handle = Engine::StartRoutine(*scene.owner, YieldOnce(c.kind, c.seconds, &trace));
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "before");
  int frames = 0;
  // StartRoutine has already run the first step, so a wait that is over at once gives 0 frames.
  // The limit of 16 is double the longest wait expected, 8 frames.
  while (!Contains(trace, "after") && frames < 16) {
    scene.host.Frame(c.frameSeconds);
    ++frames;
  }
  if (c.framesUntilResumed < 0) {
    EXPECT_FALSE(Contains(trace, "after"));
    EXPECT_TRUE(Engine::IsRoutineRunning(handle));
  } else {
    EXPECT_EQ(frames, c.framesUntilResumed);
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  }
}

// A wait of 0.5 s takes 4 frames of 0.125 s, and 8 at half speed, where each frame adds 0.0625.
// Paused time stops scaled and fixed waits but not real ones. A scaled wait of 0 still lasts until
// the next frame. These durations are exact in binary, so no rounding shifts a result by a frame.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RoutineYieldTest,
    ::testing::Values(YieldCase{"NextFrame", YieldKind::NextFrame, 0, 1, 0.125, 1},
                      YieldCase{"Scaled", YieldKind::ScaledSeconds, 0.5, 1, 0.125, 4},
                      YieldCase{"ScaledAtHalfSpeed", YieldKind::ScaledSeconds, 0.5, 0.5, 0.125, 8},
                      YieldCase{"ScaledWhilePaused", YieldKind::ScaledSeconds, 0.5, 0, 0.125, -1},
                      YieldCase{"ScaledZero", YieldKind::ScaledSeconds, 0, 1, 0.125, 1},
                      YieldCase{"RealWhilePaused", YieldKind::RealSeconds, 0.5, 0, 0.125, 4},
                      YieldCase{"FixedStep", YieldKind::FixedStep, 0, 1, 0.125, 2},
                      YieldCase{"FixedStepWhilePaused", YieldKind::FixedStep, 0, 0, 0.125, -1},
                      YieldCase{"FinishedInnerRoutine", YieldKind::Routine, 0, 1, 0.125, 0}),
    [](const auto& param) { return std::string(param.param.name); });

struct NestedCase {
  const char* name;
  bool innerYields;
  Trace atStart;
  Trace afterFrame1;
};

void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class RoutineNestingTest : public ::testing::TestWithParam<NestedCase> {};

TEST_P(RoutineNestingTest, InnerRoutineIsSteppedAtOnceAndTheOuterGoesOnWhenItEnds) {
  const NestedCase& c = GetParam();
  Scene scene;
  Trace trace;
  const RoutineHandle handle = Engine::StartRoutine(*scene.owner, Nested(c.innerYields, &trace));
  EXPECT_EQ(trace, c.atStart);
  scene.host.Frame();
  EXPECT_EQ(trace, c.afterFrame1);
  // If the inner routine waited, it used up the first frame, and the outer one needs a second to
  // get past its own wait.
  scene.host.Frames(c.innerYields ? 1 : 0);
  EXPECT_EQ(trace.back(), "outer 3");
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

// In the yielding case the first frame ends the inner routine and carries the outer one on to
// "outer 2" in that same frame. In the other case that already happens while starting, so the
// frame reaches "outer 3".
INSTANTIATE_TEST_SUITE_P(
    Inner, RoutineNestingTest,
    ::testing::Values(NestedCase{"Yielding", true, {"outer 1", "step 0"}, {"outer 1", "step 0", "end", "outer 2"}},
                      NestedCase{"EndingAtOnce",
                                 false,
                                 {"outer 1", "end", "outer 2"},
                                 {"outer 1", "end", "outer 2", "outer 3"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RoutineTest, StopByHandleEndsTheRoutineAndCancelsItsWait) {
  Scene scene;
  Trace trace;
  const RoutineHandle handle =
      Engine::StartRoutine(*scene.owner, YieldOnce(YieldKind::ScaledSeconds, 1.0, &trace));
  EXPECT_TRUE(Engine::IsRoutineRunning(handle));
  EXPECT_EQ(scene.host->GetScheduler().PendingCount(), 1u);
  EXPECT_TRUE(Engine::StopRoutine(handle));
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  // Stopping also takes the wait out of the scheduler instead of leaving it to fire on a routine
  // that is gone.
  EXPECT_EQ(scene.host->GetScheduler().PendingCount(), 0u);
  EXPECT_FALSE(Engine::StopRoutine(handle));
  // Goes well past the 1-second wait, so a resume that survived the stop would show up as "after".
  scene.host.Advance(2.0);
  EXPECT_EQ(trace, (Trace{"before"}));
}

// Stops the routine of the handle (its own, or the one it runs inside) in its second step.
Routine StopsInSecondStep(const RoutineHandle* handle, bool* stopped, Trace* trace) {
  // The handle comes by pointer because it is only assigned when StartRoutine returns, and by then
  // this first step has already run. The second step is the earliest that can use it.
  trace->push_back("first");
  co_yield Engine::WaitForNextFrame();
  *stopped = Engine::StopRoutine(*handle);
  // Still runs, since a stop cannot interrupt a step in progress. The step goes on to its next
  // yield and is not resumed from there.
  trace->push_back("second");
  co_yield Engine::WaitForNextFrame();
  trace->push_back("third");
}

Routine OuterOf(Routine inner, Trace* trace) {
  co_yield std::move(inner);
  trace->push_back("outer after inner");
}

TEST(RoutineTest, StopFromInsideAStepEndsTheRoutineWhenTheStepReturns) {
  for (const bool fromInner : {false, true}) {
    SCOPED_TRACE(fromInner ? "from an inner routine" : "from the routine itself");
    Scene scene;
    Trace trace;
    RoutineHandle handle;
    bool stopped = false;
    Routine stopping = StopsInSecondStep(&handle, &stopped, &trace);
    // In the inner case the handle belongs to the outer routine, so the inner one stops the
    // routine it runs inside, and "outer after inner" must not appear either.
    handle = Engine::StartRoutine(*scene.owner, fromInner ? OuterOf(std::move(stopping), &trace) : std::move(stopping));
    scene.host.Frame();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
    // The stopped routine yielded once more after the stop, and that yield must not have scheduled
    // a new wait.
    EXPECT_EQ(scene.host->GetScheduler().PendingCount(), 0u);
    scene.host.Frames(3);
    EXPECT_EQ(trace, (Trace{"first", "second"}));
  }
}

enum class Loss { DestroyNode, DestroyOwner, DeactivateNode, DeactivateParent, DisableOwner };

struct LossCase {
  const char* name;
  Loss loss;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class RoutineOwnerLossTest : public ::testing::TestWithParam<LossCase> {};

TEST_P(RoutineOwnerLossTest, StopsTheRoutineForGood) {
  const LossCase& c = GetParam();
  Scene scene;
  Trace trace;
  const RoutineHandle handle =
      Engine::StartRoutine(*scene.owner, YieldOnce(YieldKind::ScaledSeconds, 1.0, &trace));
  // Lets one frame pass so that the loss happens in the middle of the 1-second wait.
  scene.host.Frame();
  switch (c.loss) {
    case Loss::DestroyNode: Engine::Destroy(scene.node); break;
    case Loss::DestroyOwner: Engine::Destroy(scene.owner); break;
    case Loss::DeactivateNode: scene.node->SetActive(false); break;
    case Loss::DeactivateParent: scene.parent->SetActive(false); break;
    case Loss::DisableOwner: scene.owner->SetEnabled(false); break;
  }
  scene.host.Frame();
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  // Switched back on before the wait is over: the routine stays stopped.
  switch (c.loss) {
    case Loss::DeactivateNode: scene.node->SetActive(true); break;
    case Loss::DeactivateParent: scene.parent->SetActive(true); break;
    case Loss::DisableOwner: scene.owner->SetEnabled(true); break;
    // A destroyed node or owner cannot be switched back on.
    default: break;
  }
  scene.host.Frame();
  EXPECT_EQ(scene.host->GetScheduler().PendingCount(), 0u);
  scene.host.Advance(2.0);
  EXPECT_EQ(trace, (Trace{"before"}));
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

INSTANTIATE_TEST_SUITE_P(Ways, RoutineOwnerLossTest,
                         ::testing::Values(LossCase{"DestroyNode", Loss::DestroyNode},
                                           LossCase{"DestroyOwner", Loss::DestroyOwner},
                                           LossCase{"DeactivateNode", Loss::DeactivateNode},
                                           LossCase{"DeactivateParent", Loss::DeactivateParent},
                                           LossCase{"DisableOwner", Loss::DisableOwner}),
                         [](const auto& param) { return std::string(param.param.name); });

Routine SwitchesOffInSecondStep(Engine::Node* node, Owner* owner, bool deactivateNode, Trace* trace) {
  trace->push_back("first");
  co_yield Engine::WaitForNextFrame();
  if (deactivateNode) {
    node->SetActive(false);
  } else {
    owner->SetEnabled(false);
  }
  // Recorded although the owner is already off, because the running step goes on to its next
  // yield.
  trace->push_back("second");
  co_yield Engine::WaitForNextFrame();
  trace->push_back("third");
}

TEST(RoutineTest, SwitchingTheOwnerOffInsideAStepStopsEveryRoutineOnIt) {
  for (const bool deactivateNode : {true, false}) {
    SCOPED_TRACE(deactivateNode ? "node deactivated" : "owner disabled");
    Scene scene;
    Trace trace;
    Trace other;
    const RoutineHandle switching =
        Engine::StartRoutine(*scene.owner, SwitchesOffInSecondStep(scene.node, scene.owner, deactivateNode, &trace));
    // Only waits, on the same owner. The empty progress expected below, just "step 0", relies on
    // the switching routine, started first, being resumed first in the frame.
    const RoutineHandle waiting = Engine::StartRoutine(*scene.owner, Steps(5, &other));
    scene.host.Frame();
    EXPECT_FALSE(Engine::IsRoutineRunning(switching));
    EXPECT_FALSE(Engine::IsRoutineRunning(waiting));
    // Both are switched on whichever was off, so that nothing but the stop itself can keep the
    // routines from going on.
    scene.node->SetActive(true);
    scene.owner->SetEnabled(true);
    scene.host.Frames(3);
    EXPECT_EQ(trace, (Trace{"first", "second"}));
    EXPECT_EQ(other, (Trace{"step 0"}));
    EXPECT_EQ(scene.host->GetScheduler().PendingCount(), 0u);
  }
}

TEST(RoutineTest, StartingOnAnOwnerThatIsNotActiveLogsAndRunsNothing) {
  for (const bool disableOwner : {true, false}) {
    TestSupport::CaptureLog log;
    Scene scene;
    if (disableOwner) {
      scene.owner->SetEnabled(false);
    } else {
      // The node itself stays switched on; being under an inactive parent is enough to refuse the
      // start.
      scene.parent->SetActive(false);
    }
    Trace trace;
    const RoutineHandle handle = Engine::StartRoutine(*scene.owner, Steps(1, &trace));
    EXPECT_FALSE(handle.Valid());
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains("StartRoutine() --> cannot start a routine on Parent/Node", Engine::LogLevel::Error));
    // The refused routine was not put aside for later: making the owner active again must not
    // start it.
    scene.owner->SetEnabled(true);
    scene.parent->SetActive(true);
    scene.host.Frames(2);
    EXPECT_TRUE(trace.empty());
  }
}

TEST(RoutineTest, StopOnAnotherOwnerLeavesTheRoutineRunning) {
  Scene scene;
  Owner* second = scene.node->AddComponent<Owner>();
  Trace trace;
  const RoutineHandle handle = Engine::StartRoutine(*scene.owner, Steps(3, &trace));
  // The handle is valid but belongs to a routine of the other component, so the call returns false
  // and changes nothing.
  EXPECT_FALSE(Engine::StopRoutine(*second, handle));
  EXPECT_TRUE(Engine::IsRoutineRunning(handle));
  EXPECT_TRUE(Engine::StopRoutine(*scene.owner, handle));
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

TEST(RoutineTest, FailingInnerRoutineIsLoggedAndEndsTheRoutineAwaitingIt) {
  TestSupport::CaptureLog log;
  Scene scene;
  Trace trace;
  const RoutineHandle handle = Engine::StartRoutine(*scene.owner, AwaitsFailure(&trace));
  scene.host.Frames(3);
  EXPECT_EQ(trace, (Trace{"inner"}));
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  EXPECT_TRUE(log.Contains("Routine() --> a routine on Parent/Node failed: boom", Engine::LogLevel::Error));
  // The failure is logged once, for the inner routine, and not again when the outer one ends
  // because of it.
  EXPECT_EQ(log.CountErrors(), 1);
}

TEST(RoutineTest, RoutineEndingInItsFirstStepIsNotRunning) {
  Scene scene;
  Trace trace;
  const RoutineHandle handle = Engine::StartRoutine(*scene.owner, Steps(0, &trace));
  // Valid tells that the start was accepted, not that the routine is still running.
  EXPECT_TRUE(handle.Valid());
  EXPECT_EQ(trace, (Trace{"end"}));
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  // The test added no runner to the node; StartRoutine put it there.
  auto* runner = scene.node->GetComponent<Engine::RoutineRunner>();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->RunningCount(), 0u);
}

TEST(RoutineTest, NextFrameYieldedWhileTheMainThreadQueueDrainsWaitsForALaterFrame) {
  Scene scene;
  Trace trace;
  Owner* owner = scene.owner;
  // The posted function runs inside Frame, so the routine starts in the middle of a frame. Its
  // wait for the next frame must not come due in that same one, which would record "step 1" too
  // early.
  scene.host->Queue().Post([owner, &trace] { (void)Engine::StartRoutine(*owner, Steps(2, &trace)); });
  scene.host.Frame();
  EXPECT_EQ(trace, (Trace{"step 0"}));
  scene.host.Frame();
  EXPECT_EQ(trace, (Trace{"step 0", "step 1"}));
}

TEST(RoutineTest, DestroyingTheHostDropsRunningRoutines) {
  // Declared outside the scene's block so that it outlives the host and the routines writing to
  // it.
  Trace trace;
  {
    Scene scene;
    (void)Engine::StartRoutine(*scene.owner, Steps(100, &trace));
    scene.host.Frame();
  }
  // "step 0" comes from the start and "step 1" from the one frame; destroying the host runs none
  // of the remaining steps, nor "end".
  EXPECT_EQ(trace, (Trace{"step 0", "step 1"}));
}

}  // namespace
