/*
 * Each starter builds a coroutine that waits once and then acts, and passes it to StartRoutine
 * with the owner; the two pairs differ only in the clock they wait on.
 */
#include "game/util/wait_and_do_util.h"

#include <utility>

namespace FenraStudio::FenraLibs::Utilities {

Engine::RoutineHandle WaitAndDoUtil::WaitAndDo(Engine::Component& owner, float waitTime,
                                               std::function<void()> action) {
  return Engine::StartRoutine(owner, WaitAndDoEnumerator(waitTime, std::move(action)));
}

Engine::RoutineHandle WaitAndDoUtil::WaitAndDoRealtime(Engine::Component& owner, float waitTime,
                                                       std::function<void()> action) {
  return Engine::StartRoutine(owner, WaitAndDoRealtimeEnumerator(waitTime, std::move(action)));
}

// Parameters are taken by value so that the coroutine frame holds its own copies; a reference
// could dangle during the wait.
Engine::Routine WaitAndDoUtil::WaitAndDoEnumerator(float waitTime, std::function<void()> action) {
  co_yield Engine::WaitForSeconds(waitTime);
  // Calling an empty std::function would throw, so without an action this is only a wait.
  if (action) action();
}

Engine::Routine WaitAndDoUtil::WaitAndDoRealtimeEnumerator(float waitTime, std::function<void()> action) {
  co_yield Engine::WaitForRealSeconds(waitTime);
  if (action) action();
}

}  // namespace FenraStudio::FenraLibs::Utilities
