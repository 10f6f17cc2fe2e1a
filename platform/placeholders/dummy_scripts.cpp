/*
 * Writes the placeholders' messages to the engine log under one shared prefix.
 */
#include "platform/placeholders/dummy_scripts.h"

#include "engine/log.h"

namespace Platform::Placeholders {

void DummyScripts::Log(std::string_view message) { Engine::Log::Info("Dummy -> {}", message); }

}  // namespace Platform::Placeholders
