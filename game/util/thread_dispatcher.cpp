#include "game/util/thread_dispatcher.h"

#include "engine/host.h"
#include "engine/node.h"
#include "game/util/guard.h"

#include <utility>

namespace FenraStudio::FenraLibs::Utilities {

Engine::MainThreadQueue& ThreadDispatcher::InvokeQueue() {
  // Created on first use, from whichever thread comes first; the language makes that safe.
  static Engine::MainThreadQueue s_invokeQueue("ThreadDispatcher");
  return s_invokeQueue;
}

void ThreadDispatcher::AddAction(std::function<void()> action) { InvokeQueue().Post(std::move(action)); }

void ThreadDispatcher::Init() {
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) return Fenra::Guard::Fail("ThreadDispatcher.Init", "no scene host is running");
  host->CreateNode("ThreadDispatcher")->AddComponent<ThreadDispatcher>();
}

void ThreadDispatcher::OnSingletonAwake() {
  // Actions are posted for the whole run, so the dispatcher outlives every scene load.
  GetNode()->SetDontDestroyOnLoad(true);
}

void ThreadDispatcher::Update() {
  // A duplicate lives until the end of its first frame; only the live dispatcher drains.
  if (s_instance != this) return;
  InvokeQueue().Drain();
}

}  // namespace FenraStudio::FenraLibs::Utilities
