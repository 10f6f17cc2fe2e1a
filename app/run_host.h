#pragma once

#include "engine/event.h"

#include <memory>
#include <string>

namespace Engine {
class Host;
}

namespace App {

// The host of a run: on a manual clock headless (as fast as the machine allows), else on the
// machine's clock; 60 frames a second.
std::unique_ptr<Engine::Host> MakeRunHost(bool headless);

// From now on, a SIGINT or SIGTERM noted by the handlers (QuitSignals) asks the host to quit at the
// next frame's start, logged "{signal} received: {who} quits". Holds while the subscription lives.
Engine::Subscription QuitOnSignals(Engine::Host& host, std::string who);

}  // namespace App
