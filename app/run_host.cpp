/*
 * Builds the host that a run steps and turns quit signals into quit requests, by polling once at
 * each frame's start instead of acting inside a signal handler.
 */
#include "app/run_host.h"

#include "app/quit_signals.h"
#include "engine/frame_clock.h"
#include "engine/host.h"
#include "engine/log.h"

#include <utility>

namespace App {

std::unique_ptr<Engine::Host> MakeRunHost(bool headless) {
  std::unique_ptr<Engine::FrameClock> frameClock;
  if (headless) {
    frameClock = std::make_unique<Engine::ManualFrameClock>();
  } else {
    frameClock = std::make_unique<Engine::RealFrameClock>();
  }
  auto host = std::make_unique<Engine::Host>(std::move(frameClock));
  host->SetTargetFrameRate(60);
  return host;
}

Engine::Subscription QuitOnSignals(Engine::Host& host, std::string who) {
  // The callback keeps a reference to the host, so the host must still exist whenever this runs.
  return host.OnFrameStart().Subscribe([&host, who = std::move(who)] {
    const int signal = QuitSignals::Received();
    // Once a quit is requested, later frame starts neither log nor ask again.
    if (signal == 0 || host.QuitRequested()) return;
    Engine::Log::Info("{} received: {} quits", QuitSignals::Name(signal), who);
    host.RequestQuit();
  });
}

}  // namespace App
