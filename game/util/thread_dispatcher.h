#pragma once

#include "engine/main_thread_queue.h"
#include "engine/object.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <utility>

namespace FenraStudio::FenraLibs::Utilities {

// Hands actions from any thread to the main thread. The queue exists from its first use for the
// whole run, so actions may be added before the dispatcher exists; the live dispatcher runs them
// every frame, in the order they were added, in its Update. Actions added while it drains (by an
// action or by another thread) run in the same drain. A failing action is logged and the rest
// still run.
class ThreadDispatcher final : public SingletonBehaviour<ThreadDispatcher, SingleInstanceRule::FirstWins> {
 public:
  // Any thread.
  static void AddAction(std::function<void()> action);
  // Any thread: runs the work on the main thread with the target, unless the target is gone by then.
  template <class T>
  static void AddActionFor(Engine::WeakRef<T> target, std::function<void(T&)> work) {
    AddAction([target, work = std::move(work)] {
      if (T* live = target.Get()) work(*live);
    });
  }
  // Creates the dispatcher on a new top-level node named "ThreadDispatcher", which survives scene
  // loads. The app calls it once, before the first scene is built. A second one destroys its own
  // node.
  static void Init();
  // The live dispatcher, or none.
  static ThreadDispatcher* Instance() { return instance; }
  // `instance` under this class's own name.
  static inline ThreadDispatcher*& s_instance = instance;

 protected:
  void OnSingletonAwake() override;
  void Update() override;

 private:
  static Engine::MainThreadQueue& InvokeQueue();
};

}  // namespace FenraStudio::FenraLibs::Utilities
