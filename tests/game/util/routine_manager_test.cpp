/*
 * Tests the routine builders of RoutineManager, its shared runner, and the
 * RoutineManagerExtensions functions that choose where a routine runs. The builder tests are
 * driven by a table: a Recorder supplies delta, interrupt and action callbacks that write to one
 * trace, which is compared step by step as TestHost advances frames. The runner tests follow the
 * shared object through creation, destruction and quitting. The last group shows that a routine
 * runs either on a live owner or on the shared runner, and that stopping it needs the same choice.
 */
#include "game/util/routine_manager.h"

#include "engine/host.h"
#include "engine/node.h"
#include "engine/routine_runner.h"
#include "game/util/routine_manager_extensions.h"
#include "tests/support/capture_log.h"
#include "tests/support/test_host.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using FenraStudio::FenraLibs::Utilities::DeltaTimeFunction;
using FenraStudio::FenraLibs::Utilities::RoutineManager;
using FenraStudio::FenraLibs::Utilities::RoutineManagerExtensions;
using TestSupport::TestHost;
using Trace = std::vector<std::string>;

class Owner final : public Engine::Component {};

// Scripted arguments for the builders; every call lands in the trace.
struct Recorder {
  Trace trace;
  // 0.25 is exact in binary floating point, so repeated sums reach 0.5 and 1 exactly and the step
  // counts in the table hold.
  float deltaValue = 0.25f;
  int interruptFromCall = 0;  // the interrupt condition holds from this call on (1-based); 0: never
  int interruptCalls = 0;

  DeltaTimeFunction Delta() {
    // The callback captures this, as do the ones below, so the Recorder must stay in place until
    // the routine has ended.
    return [this] {
      trace.push_back("delta");
      return deltaValue;
    };
  }
  std::function<bool()> Interrupt() {
    return [this] {
      trace.push_back("interrupt?");
      ++interruptCalls;
      // The count is raised before the test, so 1 interrupts the first call. The condition then
      // stays true for later calls.
      return interruptFromCall > 0 && interruptCalls >= interruptFromCall;
    };
  }
  std::function<void()> Action(std::string name) {
    return [this, name] { trace.push_back(name); };
  }
  std::function<void(float)> Lerp() {
    return [this](float value) { trace.push_back(fmt::format("lerp {}", value)); };
  }
};

class RoutineManagerTest : public ::testing::Test {
 protected:
  // The flag is static and outlives each test; left true after NotifyQuit, it would carry over
  // into the tests that follow.
  void TearDown() override { RoutineManager::s_isQuitting = false; }

  TestHost host;
  Owner* owner = host->CreateNode("Owner")->AddComponent<Owner>();
};

const std::string D = "delta";
const std::string I = "interrupt?";

// One builder call and the trace it must leave. build is a plain function pointer, so the lambdas
// in the table cannot capture; they set up their case through the Recorder they receive.
struct BuilderCase {
  const char* name;
  Engine::Routine (*build)(Recorder&);
  // What the first step records (at start), then what each frame adds; the routine has ended
  // after the last of them and not before.
  std::vector<Trace> steps;
  const char* error = nullptr;
};

void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

class RoutineManagerBuilderTest : public RoutineManagerTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(RoutineManagerBuilderTest, StepsCallTheirArgumentsInOrderAndEndOnTime) {
  const BuilderCase& c = GetParam();
  TestSupport::CaptureLog log;
  Recorder recorder;
  // StartRoutine runs the routine up to its first wait before it returns, which is why
  // steps.front() is compared before a frame has passed.
  const Engine::RoutineHandle handle = Engine::StartRoutine(*owner, c.build(recorder));
  Trace expected = c.steps.front();
  EXPECT_EQ(recorder.trace, expected) << "first step";
  for (std::size_t frame = 1; frame < c.steps.size(); ++frame) {
    EXPECT_TRUE(Engine::IsRoutineRunning(handle)) << "ended before frame " << frame;
    host.Frame();
    // expected grows with each frame and is compared as a whole, so extra, missing and reordered
    // calls all show up.
    expected.insert(expected.end(), c.steps[frame].begin(), c.steps[frame].end());
    EXPECT_EQ(recorder.trace, expected) << "frame " << frame;
  }
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  host.Frames(2);
  EXPECT_EQ(recorder.trace, expected) << "after the end";
  if (c.error != nullptr) {
    EXPECT_TRUE(log.Contains(c.error, Engine::LogLevel::Error)) << c.error;
  } else {
    EXPECT_EQ(log.CountErrors(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Builders, RoutineManagerBuilderTest,
    ::testing::Values(
        BuilderCase{"WaitForSeconds",
                    [](Recorder& r) { return RoutineManager::WaitForSecondsRoutine(0.5f, r.Delta(), r.Interrupt()); },
                    {{D, I}, {D, I}, {}}},
        BuilderCase{"WaitForSecondsOfZeroStillWaitsAFrame",
                    [](Recorder& r) { return RoutineManager::WaitForSecondsRoutine(0.0f, r.Delta(), r.Interrupt()); },
                    {{D, I}, {}}},
        BuilderCase{"WaitForSecondsInterrupted",
                    [](Recorder& r) {
                      r.interruptFromCall = 2;
                      return RoutineManager::WaitForSecondsRoutine(1.0f, r.Delta(), r.Interrupt());
                    },
                    {{D, I}, {D, I}}},
        BuilderCase{"RunDelayed",
                    [](Recorder& r) {
                      return RoutineManager::RunDelayedRoutine(0.5f, r.Action("action"), r.Interrupt(), r.Delta());
                    },
                    {{D, I}, {D, I}, {"action"}}},
        BuilderCase{"RunDelayedInterruptedAtOnceStillActs",
                    [](Recorder& r) {
                      // Interrupting shortens the delay but does not cancel the action, which runs
                      // in the same step.
                      r.interruptFromCall = 1;
                      return RoutineManager::RunDelayedRoutine(1.0f, r.Action("action"), r.Interrupt(), r.Delta());
                    },
                    {{D, I, "action"}}},
        BuilderCase{"RunDelayedInFrames",
                    [](Recorder& r) { return RoutineManager::RunDelayedInFramesRoutine(r.Action("action"), 2); },
                    {{}, {}, {"action"}}},
        BuilderCase{"RunDelayedInZeroFramesActsAtOnce",
                    [](Recorder& r) { return RoutineManager::RunDelayedInFramesRoutine(r.Action("action"), 0); },
                    {{"action"}}},
        BuilderCase{"RunDelayedInNegativeFramesActsAtOnce",
                    [](Recorder& r) { return RoutineManager::RunDelayedInFramesRoutine(r.Action("action"), -3); },
                    {{"action"}}},
        BuilderCase{"WaitForFrames", [](Recorder&) { return RoutineManager::WaitForFramesRoutine(3); }, {{}, {}, {}, {}}},
        BuilderCase{"Lerp",
                    [](Recorder& r) {
                      // Each step asks for the interrupt, applies the current progress and only
                      // then reads the delta, so the first value is 0. With 0.25 per step and a
                      // duration of 1, the fifth step applies 1 and completes without calling
                      // either source.
                      return RoutineManager::LerpRoutine(r.Lerp(), r.Action("completed"), r.Interrupt(), r.Delta(), 1.0f);
                    },
                    {{I, "lerp 0", D},
                     {I, "lerp 0.25", D},
                     {I, "lerp 0.5", D},
                     {I, "lerp 0.75", D},
                     {"lerp 1", "completed"}}},
        BuilderCase{"LerpOvershootingEndsWithExactlyOne",
                    [](Recorder& r) {
                      // The sums are 0, 0.375, 0.75 and 1.125; the last is past the duration and
                      // is applied as exactly 1.
                      r.deltaValue = 0.375f;
                      return RoutineManager::LerpRoutine(r.Lerp(), r.Action("completed"), r.Interrupt(), r.Delta(), 1.0f);
                    },
                    {{I, "lerp 0", D}, {I, "lerp 0.375", D}, {I, "lerp 0.75", D}, {"lerp 1", "completed"}}},
        BuilderCase{"LerpOfZeroDurationEndsInTheFirstStep",
                    [](Recorder& r) {
                      return RoutineManager::LerpRoutine(r.Lerp(), r.Action("completed"), r.Interrupt(), r.Delta(), 0.0f);
                    },
                    {{"lerp 1", "completed"}}},
        BuilderCase{"LerpInterruptedCompletesWithoutTheFinalOne",
                    [](Recorder& r) {
                      // Completion still runs, but the value stays at the last one applied, here
                      // 0.
                      r.interruptFromCall = 2;
                      return RoutineManager::LerpRoutine(r.Lerp(), r.Action("completed"), r.Interrupt(), r.Delta(), 1.0f);
                    },
                    {{I, "lerp 0", D}, {I, "completed"}}},
        BuilderCase{"LerpWithoutLerpAction",
                    [](Recorder& r) {
                      // The missing action ends the routine in its first step, and "completed" is
                      // not called either.
                      return RoutineManager::LerpRoutine(nullptr, r.Action("completed"), r.Interrupt(), r.Delta(), 1.0f);
                    },
                    {{}},
                    "LerpRoutine() --> lerpAction cannot be null"},
        BuilderCase{"RunInEveryUpdateForAWhile",
                    [](Recorder& r) {
                      return RoutineManager::RunInEveryUpdateForAWhileRoutine(0.5f, r.Action("repeat"),
                                                                              r.Action("completed"), r.Interrupt(),
                                                                              r.Delta());
                    },
                    {{D, I, "repeat"}, {D, I, "repeat"}, {"completed"}}},
        BuilderCase{"RunInEveryUpdateForAWhileInterruptedEndsSilently",
                    [](Recorder& r) {
                      // Unlike LerpRoutine, this one drops its completion call when interrupted,
                      // as well as the repeat of that step.
                      r.interruptFromCall = 2;
                      return RoutineManager::RunInEveryUpdateForAWhileRoutine(1.0f, r.Action("repeat"),
                                                                              r.Action("completed"), r.Interrupt(),
                                                                              r.Delta());
                    },
                    {{D, I, "repeat"}, {D, I}}},
        BuilderCase{"RunPeriodicallyForAWhile",
                    [](Recorder& r) {
                      // A period of 0.5 lasts two steps, so the action runs at the start and in
                      // frame 2. The total of 1.0 is used up after four steps, and frame 4
                      // completes without a third repeat. Each waiting step reads the delta twice,
                      // so a delta source cannot count on one call per step.
                      return RoutineManager::RunPeriodicallyForAWhileRoutine(1.0f, 0.5f, r.Action("repeat"), 0.0f,
                                                                             r.Action("completed"), r.Interrupt(),
                                                                             r.Delta());
                    },
                    {{"repeat", I, D, I, D}, {D, I, D}, {"repeat", I, D, I, D}, {D, I, D}, {"completed"}}},
        BuilderCase{"RunPeriodicallyTotalCutsTheLastPeriodShort",
                    [](Recorder& r) {
                      // The total of 0.75 is used up after three steps, in the middle of the
                      // second period. The fourth step reads the delta once more and completes,
                      // without asking for the interrupt.
                      return RoutineManager::RunPeriodicallyForAWhileRoutine(0.75f, 0.5f, r.Action("repeat"), 0.0f,
                                                                             r.Action("completed"), r.Interrupt(),
                                                                             r.Delta());
                    },
                    {{"repeat", I, D, I, D}, {D, I, D}, {"repeat", I, D, I, D}, {D, "completed"}}},
        BuilderCase{"RunPeriodicallyAfterAFirstDelay",
                    [](Recorder& r) {
                      // The first delay of 0.5 takes two steps and does not count towards the
                      // total: the action runs in frame 2, and the total of 0.5 ends two steps
                      // later, in frame 4.
                      return RoutineManager::RunPeriodicallyForAWhileRoutine(0.5f, 0.5f, r.Action("repeat"), 0.5f,
                                                                             r.Action("completed"), r.Interrupt(),
                                                                             r.Delta());
                    },
                    {{D, I}, {D, I}, {"repeat", I, D, I, D}, {D, I, D}, {"completed"}}},
        BuilderCase{"RunPeriodicallyInterruptedAtOnce",
                    [](Recorder& r) {
                      // The interrupt ends the first delay, yet the action still runs once; the
                      // next check ends the routine without "completed".
                      r.interruptFromCall = 1;
                      return RoutineManager::RunPeriodicallyForAWhileRoutine(1.0f, 0.5f, r.Action("repeat"), 0.5f,
                                                                             r.Action("completed"), r.Interrupt(),
                                                                             r.Delta());
                    },
                    {{D, I, "repeat", I}}},
        BuilderCase{"RunForeverInEveryUpdateCompletesWhenInterrupted",
                    [](Recorder& r) {
                      // The condition is asked before each repeat, so its third call replaces the
                      // third repeat with the completion call.
                      r.interruptFromCall = 3;
                      return RoutineManager::RunForeverInEveryUpdateRoutine(r.Action("repeat"), r.Action("completed"),
                                                                            r.Interrupt());
                    },
                    {{I, "repeat"}, {I, "repeat"}, {I, "completed"}}},
        BuilderCase{"RunForeverWithoutActionToRepeat",
                    [](Recorder& r) {
                      return RoutineManager::RunForeverInEveryUpdateRoutine(nullptr, r.Action("completed"),
                                                                            r.Interrupt());
                    },
                    {{I}},
                    "RunForeverInEveryUpdateRoutine() --> actionToRepeat cannot be null"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoutineManagerTest, BuildersWithoutADeltaSourceUseTheScaledFrameDelta) {
  // At scale 0 no scaled time passes, so the delayed action must not run; at scale 1 it runs in
  // the fifth frame, one frame after the 0.5 seconds are complete.
  for (const double scale : {0.0, 1.0}) {
    SCOPED_TRACE(scale);
    host->SetTimeScale(scale);
    bool done = false;
    const Engine::RoutineHandle handle = Engine::StartRoutine(
        *owner, RoutineManager::RunDelayedRoutine(0.5f, [&done] { done = true; }));
    // Frames of 1/8 s: 0.5 s of scaled time are complete after the fourth frame's step.
    host.Frames(4, 0.125);
    EXPECT_FALSE(done);
    host.Frame(0.125);
    EXPECT_EQ(done, scale > 0);
    // At scale 0 the routine is still waiting and refers to this round's done. Left running, it
    // would write to a variable that no longer exists once the next round sets the scale to 1.
    Engine::StopRoutine(handle);
  }
}

TEST_F(RoutineManagerTest, FixedUpdateLerpUsesTheFixedDeltaAndResumesAtFixedSteps) {
  host->SetFixedDeltaTime(0.25);
  std::vector<float> values;
  bool completed = false;
  // No interrupt and no delta source are passed; the final true selects fixed updates, and the
  // progress then comes from the host's fixed delta.
  const Engine::RoutineHandle handle = Engine::StartRoutine(
      *owner, RoutineManager::LerpRoutine([&values](float v) { values.push_back(v); },
                                          [&completed] { completed = true; }, nullptr, nullptr, 1.0f, true));
  EXPECT_EQ(values, (std::vector<float>{0.0f}));
  // A fixed step runs every second frame of 1/8 s.
  host.Frame(0.125);
  EXPECT_EQ(values.size(), 1u);
  host.Frame(0.125);
  EXPECT_EQ(values, (std::vector<float>{0.0f, 0.25f}));
  // Six frames hold three fixed steps, which bring 0.5, 0.75 and the final 1.
  host.Frames(6, 0.125);
  EXPECT_EQ(values, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_TRUE(completed);
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

TEST_F(RoutineManagerTest, InstanceCreatesOneRunnerOnANodeNamedRoutineManager) {
  RoutineManager* manager = RoutineManager::Instance();
  ASSERT_NE(manager, nullptr);
  Engine::Node* node = host->Find("RoutineManager");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetComponent<RoutineManager>(), manager);
  EXPECT_EQ(RoutineManager::Instance(), manager);
  EXPECT_EQ(host->SceneRoot().ChildCount(), 2u);  // "Owner" and "RoutineManager"
}

TEST_F(RoutineManagerTest, InstanceAfterTheRunnerWasDestroyedCreatesANewOne) {
  // A weak reference turns false when its target is destroyed; a plain pointer would keep the old
  // address, which a new runner may even receive again.
  Engine::WeakRef<RoutineManager> first = RoutineManager::Instance();
  Engine::Destroy(host->Find("RoutineManager"));
  host.Frame();
  EXPECT_FALSE(first);
  RoutineManager* second = RoutineManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(host->Find("RoutineManager")->GetComponent<RoutineManager>(), second);
}

class RoutineManagerQuitTest : public RoutineManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoutineManagerQuitTest, NoNewRunnerOnceTheApplicationQuits) {
  const bool runnerExisted = GetParam();
  if (runnerExisted) {
    ASSERT_NE(RoutineManager::Instance(), nullptr);
  }
  host->NotifyQuit();
  // The flag is set only when a runner was there to be told. Instance() must return null below in
  // both cases, so it cannot depend on this flag alone.
  EXPECT_EQ(RoutineManager::s_isQuitting, runnerExisted);
  // Without an old runner to return, Instance() has to decide whether to create one.
  if (Engine::Node* node = host->Find("RoutineManager")) Engine::Destroy(node);
  host.Frame();
  EXPECT_EQ(RoutineManager::Instance(), nullptr);
  EXPECT_EQ(host->Find("RoutineManager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Runner, RoutineManagerQuitTest, ::testing::Values(true, false),
                         [](const auto& param) { return std::string(param.param ? "Existed" : "Missing"); });

TEST_F(RoutineManagerTest, StartWithoutALiveOwnerRunsOnTheSharedRunner) {
  Owner* doomed = host->CreateNode("Doomed")->AddComponent<Owner>();
  // A reference that once had a target is tested beside one that never had one; both must fall
  // back to the shared runner.
  const Engine::WeakRef<Engine::Component> destroyedOwner = doomed;
  Engine::Destroy(doomed->GetNode());
  host.Frame();
  ASSERT_FALSE(destroyedOwner);

  for (const Engine::WeakRef<Engine::Component>& noOwner : {Engine::WeakRef<Engine::Component>(), destroyedOwner}) {
    int ran = 0;
    const Engine::RoutineHandle handle = RoutineManagerExtensions::StartRoutine(
        RoutineManager::RunDelayedInFramesRoutine([&ran] { ++ran; }, 1), noOwner);
    ASSERT_NE(host->Find("RoutineManager"), nullptr);
    auto* runner = host->Find("RoutineManager")->GetComponent<Engine::RoutineRunner>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->RunningCount(), 1u);
    host.Frame();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Engine::IsRoutineRunning(handle));
  }
}

TEST_F(RoutineManagerTest, StartOnAnOwnerStopsWithTheOwner) {
  int ran = 0;
  const Engine::RoutineHandle handle = RoutineManagerExtensions::StartRoutine(
      RoutineManager::RunDelayedInFramesRoutine([&ran] { ++ran; }, 2), owner);
  EXPECT_EQ(host->Find("RoutineManager"), nullptr);
  // Deactivating the node ends the routine for good: the three frames after reactivation are more
  // than the delay of two, yet nothing runs.
  owner->GetNode()->SetActive(false);
  host.Frames(3);
  owner->GetNode()->SetActive(true);
  host.Frames(3);
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(Engine::IsRoutineRunning(handle));
}

// Says where a routine is started, where the stop is sent, and whether the stop takes effect. In
// the table, stops is true exactly when both sides agree.
struct StopCase {
  const char* name;
  bool startOnOwner;
  bool stopOnOwner;
  bool stops;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineManagerStopTest : public RoutineManagerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineManagerStopTest, StopsOnlyOnTheRunnerItWasStartedOn) {
  const StopCase& c = GetParam();
  int ran = 0;
  const Engine::WeakRef<Engine::Component> startOwner = c.startOnOwner ? owner : nullptr;
  const Engine::WeakRef<Engine::Component> stopOwner = c.stopOnOwner ? owner : nullptr;
  const Engine::RoutineHandle handle = RoutineManagerExtensions::StartRoutine(
      RoutineManager::RunDelayedInFramesRoutine([&ran] { ++ran; }, 1), startOwner);
  RoutineManagerExtensions::StopRoutine(handle, stopOwner);
  host.Frame();
  // The delay is one frame, so a stop sent to the wrong runner lets the action run in the frame
  // just passed.
  EXPECT_EQ(ran, c.stops ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Owners, RoutineManagerStopTest,
                         ::testing::Values(StopCase{"OwnerOwner", true, true, true},
                                           StopCase{"SharedShared", false, false, true},
                                           StopCase{"OwnerShared", true, false, false},
                                           StopCase{"SharedOwner", false, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoutineManagerTest, StartWithoutOwnerWhileQuittingLogsAndRunsNothing) {
  TestSupport::CaptureLog log;
  host->NotifyQuit();
  bool ran = false;
  const Engine::RoutineHandle handle =
      RoutineManagerExtensions::StartRoutine(RoutineManager::RunDelayedInFramesRoutine([&ran] { ran = true; }, 0));
  EXPECT_FALSE(handle.Valid());
  // With a delay of 0 frames the action would run inside the start call itself, so false shows
  // that the routine never took its first step.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("StartRoutine() --> no owner and no RoutineManager", Engine::LogLevel::Error));
}

}  // namespace
