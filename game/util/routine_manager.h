#pragma once

#include "engine/routine.h"
#include "engine/singleton_behaviour.h"
#include "game/util/time_helper.h"

#include <functional>

namespace FenraStudio::FenraLibs::Utilities {

// The shared routine runner, created on demand, and builders of routines that spread work over
// frames. The builders only build; start the routine with RoutineManagerExtensions::StartRoutine
// (or Engine::StartRoutine on an owner).
//
// Arguments that may be empty: a missing deltaTimeFunction means TimeHelper::DeltaTimeFunc (in
// LerpRoutine with useFixedUpdate, TimeHelper::FixedDeltaTimeFunc); a missing interruptCondition
// never interrupts; a missing action or completedAction is skipped. actionToRepeat and
// lerpAction are required: without one the routine logs an error and ends where it would have
// called it.
//
// One runner: a second one destroys its own node.
class RoutineManager final : public SingletonBehaviour<RoutineManager, SingleInstanceRule::FirstWins> {
 public:
  // The live runner, created on a new top-level node named "RoutineManager" when there is none;
  // none while the application quits.
  static RoutineManager* Instance();
  // `instance` under this class's own name: the runner, or none; nothing is created here.
  static inline RoutineManager*& s_instance = instance;

  // Set when the application quits; from then on Instance creates nothing. Static for the whole
  // process: a later run in the same process (a test) clears it.
  static inline bool s_isQuitting = false;
  // The fixed-step marker LerpRoutine yields.
  static constexpr Engine::WaitForFixedStep s_waitForFixedUpdate{};

  // First step: elapsed = 0. Each step: ends once elapsed is not below duration (never in the
  // first step); adds one delta; ends if interrupted; else resumes on the next frame.
  static Engine::Routine WaitForSecondsRoutine(float duration, DeltaTimeFunction deltaTimeFunction = {},
                                               std::function<bool()> interruptCondition = {});
  // WaitForSecondsRoutine as an inner routine, then action. An interruption only cuts the wait
  // short: the action still runs.
  static Engine::Routine RunDelayedRoutine(float delayInSeconds, std::function<void()> action,
                                           std::function<bool()> interruptCondition = {},
                                           DeltaTimeFunction deltaTimeFunction = {});
  // Resumes on the next frame delayInFrames times, then invokes action (in the first step for 0
  // or less).
  static Engine::Routine RunDelayedInFramesRoutine(std::function<void()> action, int delayInFrames);
  // Resumes on the next frame delayInFrames times, then ends.
  static Engine::Routine WaitForFramesRoutine(int delayInFrames);
  // lerpAction sees 0 first, rising values below 1, and exactly 1 last (unless interrupted:
  // then completedAction without the final 1). A duration of 0 or less calls lerpAction(1) and
  // completedAction in the first step. With useFixedUpdate it resumes at fixed steps.
  static Engine::Routine LerpRoutine(std::function<void(float)> lerpAction, std::function<void()> completedAction,
                                     std::function<bool()> interruptCondition, DeltaTimeFunction deltaTimeFunction,
                                     float durationInSeconds, bool useFixedUpdate = false);
  // Each step: once elapsed is not below duration (never in the first step), completedAction and
  // end; adds one delta; ends silently if interrupted; else actionToRepeat and the next frame.
  static Engine::Routine RunInEveryUpdateForAWhileRoutine(float duration, std::function<void()> actionToRepeat,
                                                          std::function<void()> completedAction = {},
                                                          std::function<bool()> interruptCondition = {},
                                                          DeltaTimeFunction deltaTimeFunction = {});
  // After an optional first delay, invokes actionToRepeat once per period until duration has
  // passed (then completedAction), or until interrupted (silently). Each frame of a period reads
  // the delta source twice: once for the period, once for the total.
  static Engine::Routine RunPeriodicallyForAWhileRoutine(float duration, float period,
                                                         std::function<void()> actionToRepeat,
                                                         float firstTimeDelay = 0,
                                                         std::function<void()> completedAction = {},
                                                         std::function<bool()> interruptCondition = {},
                                                         DeltaTimeFunction deltaTimeFunction = {});
  // Each step: if interrupted, completedAction and end; else actionToRepeat and the next frame.
  static Engine::Routine RunForeverInEveryUpdateRoutine(std::function<void()> actionToRepeat,
                                                        std::function<void()> completedAction = {},
                                                        std::function<bool()> interruptCondition = {});

 protected:
  void OnApplicationQuit() override;
};

}  // namespace FenraStudio::FenraLibs::Utilities
