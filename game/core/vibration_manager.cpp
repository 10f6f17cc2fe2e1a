/*
 * Marks the manager's node at wake-up so that scene loads keep it.
 */
#include "game/core/vibration_manager.h"

#include "engine/node.h"

namespace Fenra {

VibrationManager* VibrationManager::Instance() { return instance; }

void VibrationManager::OnSingletonAwake() { GetNode()->SetDontDestroyOnLoad(true); }

}  // namespace Fenra
