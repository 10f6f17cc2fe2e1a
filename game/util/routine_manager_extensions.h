#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/routine_runner.h"

namespace FenraStudio::FenraLibs::Utilities {

// Starting and stopping routines on an owner, or on the shared RoutineManager when there is no
// owner. An owner that has been destroyed counts as none.
class RoutineManagerExtensions {
 public:
  // On the owner, else on RoutineManager::Instance(). While the application quits there is no
  // shared runner: the routine is not started, an error is logged and the handle is empty.
  static Engine::RoutineHandle StartRoutine(Engine::Routine routine, Engine::WeakRef<Engine::Component> owner = {});
  // On the owner, else on RoutineManager::Instance(); without a running scene host it does
  // nothing. Only a routine started on that same runner is stopped.
  static void StopRoutine(const Engine::RoutineHandle& handle, Engine::WeakRef<Engine::Component> owner = {});
};

}  // namespace FenraStudio::FenraLibs::Utilities
