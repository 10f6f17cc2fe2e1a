#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/routine_runner.h"

#include <functional>

namespace FenraStudio::FenraLibs::Utilities {

// One wait, then one action, as a routine on an owner (it stops with the owner).
class WaitAndDoUtil {
 public:
  // waitTime seconds of scaled time (standing still while the time scale is 0), then action.
  static Engine::RoutineHandle WaitAndDo(Engine::Component& owner, float waitTime, std::function<void()> action);
  // waitTime seconds of real time, then action.
  static Engine::RoutineHandle WaitAndDoRealtime(Engine::Component& owner, float waitTime,
                                                 std::function<void()> action);

  static Engine::Routine WaitAndDoEnumerator(float waitTime, std::function<void()> action);
  static Engine::Routine WaitAndDoRealtimeEnumerator(float waitTime, std::function<void()> action);
};

}  // namespace FenraStudio::FenraLibs::Utilities
