/*
 * Chooses the component that a routine runs on: the owner if its weak reference still resolves,
 * otherwise the shared runner. Both methods make the same choice, so a routine has to be stopped
 * with the owner it was started with.
 */
#include "game/util/routine_manager_extensions.h"

#include "engine/host.h"
#include "engine/log.h"
#include "game/util/routine_manager.h"

#include <utility>

namespace FenraStudio::FenraLibs::Utilities {

Engine::RoutineHandle RoutineManagerExtensions::StartRoutine(Engine::Routine routine,
                                                             Engine::WeakRef<Engine::Component> owner) {
  if (Engine::Component* component = owner.Get()) return Engine::StartRoutine(*component, std::move(routine));
  // Instance may create the runner here, and gives null when there is no host or the application
  // is quitting.
  RoutineManager* manager = RoutineManager::Instance();
  if (manager == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "StartRoutine",
                           "no owner and no RoutineManager (the application is quitting); the routine does not run");
    return {};
  }
  return Engine::StartRoutine(*manager, std::move(routine));
}

void RoutineManagerExtensions::StopRoutine(const Engine::RoutineHandle& handle,
                                           Engine::WeakRef<Engine::Component> owner) {
  if (Engine::Component* component = owner.Get()) {
    Engine::StopRoutine(*component, handle);
    return;
  }
  // Tested first because Instance reports a failure when it has neither a runner nor a host, and
  // here there is simply nothing to stop.
  if (Engine::Host::Current() == nullptr) return;
  if (RoutineManager* manager = RoutineManager::Instance()) Engine::StopRoutine(*manager, handle);
}

}  // namespace FenraStudio::FenraLibs::Utilities
