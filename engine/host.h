#pragma once

#include "engine/event.h"
#include "engine/frame_clock.h"
#include "engine/main_thread_queue.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/scheduler.h"
#include "engine/task_scope.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

namespace Tweening {
class TweenEngine;
}
namespace UI {
class EventSystem;
}

// The scene host: owns the node tree, the clocks, the task scheduler and the main-thread queue,
// and runs frames. One frame (Step) runs, in this order:
//   1. drain the main-thread queue;
//   2. resume the tasks that are due;
//   3. frame stages registered by other parts of the engine (tweens);
//   4. Start (first time) and Update of every active component, in tree order;
//   5. apply deferred destruction;
//   6. raise the frame-end event (a window draws the frame there).
// Real time always advances by the frame's real delta; scaled time by that delta times the time
// scale (0 while the window has no focus). At most one host exists at a time: Current().
class Host {
 public:
  explicit Host(std::unique_ptr<FrameClock> clock = std::make_unique<ManualFrameClock>());
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  // One frame with the given real delta (seconds).
  void Step(double realDelta);
  // One frame with the delta of the host's clock.
  void RunFrame() { Step(clock_->TakeDelta()); }
  // Frames of the clock's length until the given real seconds have passed (tests, scripts).
  void Advance(double realSeconds, double frameSeconds = 1.0 / 60.0);
  // Frames until the condition holds or the real-time limit passes; whether it held.
  bool RunUntil(const std::function<bool()>& condition, double limitRealSeconds, double frameSeconds = 1.0 / 60.0);

  double Time() const { return scaledTime_; }
  double RealTime() const { return realTime_; }
  double DeltaTime() const { return deltaTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(double seconds) { fixedDeltaTime_ = seconds > 0 ? seconds : fixedDeltaTime_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  Scheduler& GetScheduler() { return scheduler_; }
  MainThreadQueue& Queue() { return *queue_; }
  // The queue for other threads that may outlive the host: posting through an expired handle does nothing.
  std::weak_ptr<MainThreadQueue> QueueHandle() { return queue_; }
  // Detached work of the whole run.
  TaskScope& Tasks() { return tasks_; }
  // The tween engine (updated in the frame's tween stage) and the UI's hit testing and pointer
  // events.
  Tweening::TweenEngine& Tweens() { return *tweens_; }
  UI::EventSystem& Events() { return *events_; }

  // The invisible node above every top-level node.
  Node& SceneRoot() { return *root_; }
  // A new top-level node.
  Node* CreateNode(std::string name) { return root_->AddChild(std::move(name)); }
  // A top-level node by name or a '/'-joined path from the top, or null.
  Node* Find(std::string_view path) const { return root_->Find(path); }

  // Deferred to the end of the frame.
  void Destroy(Node* node);
  void Destroy(Component* component);

  // Registers work run once per frame after the tasks (the tween engine uses this).
  using FrameStage = std::function<void(double scaledDelta, double realDelta)>;
  Subscription AddFrameStage(FrameStage stage);

  // Focus, pause and quit notices to every active component.
  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool Quitting() const { return quitting_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Raised at the start of every frame, before the queue is drained.
  Event<>& OnFrameStart() { return onFrameStart_; }
  // Raised at the end of every frame, once its deferred destruction is done (a window draws here).
  Event<>& OnFrameEnd() { return onFrameEnd_; }

 private:
  void ApplyDeferred();
  void Broadcast(const std::function<void(Component&)>& call);

  std::unique_ptr<FrameClock> clock_;
  Scheduler scheduler_;
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
  TaskScope tasks_{"detached task"};
  std::unique_ptr<Node> root_;
  std::vector<WeakRef<Node>> pendingNodes_;
  std::vector<WeakRef<Component>> pendingComponents_;
  std::vector<Component*> updating_;
  Event<double, double> stages_;
  Event<> onFrameStart_;
  Event<> onFrameEnd_;
  std::unique_ptr<Tweening::TweenEngine> tweens_;
  std::unique_ptr<UI::EventSystem> events_;

  double realTime_ = 0;
  double scaledTime_ = 0;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double timeScale_ = 1;
  double fixedDeltaTime_ = 0.02;
  double fixedAccumulator_ = 0;
  std::uint64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool quitting_ = false;
  bool quitRequested_ = false;
};

// The way back to the main thread for a callback that may run on another thread (an SDK's or a
// worker's answer): made on the main thread while a host runs, posted to from anywhere. Posting
// does nothing once that host has gone, so a late answer never reaches a freed queue.
class MainThreadHandle {
 public:
  MainThreadHandle() {
    if (Host* host = Host::Current()) queue_ = host->QueueHandle();
  }
  // Whether the action was queued.
  bool Post(std::function<void()> action) const {
    const std::shared_ptr<MainThreadQueue> queue = queue_.lock();
    if (!queue) return false;
    queue->Post(std::move(action));
    return true;
  }

 private:
  std::weak_ptr<MainThreadQueue> queue_;
};

// A helper for destroying through any node.
inline void Destroy(Node* node) {
  if (node != nullptr) {
    if (Host* h = Host::Current()) h->Destroy(node);
  }
}
inline void Destroy(Component* component) {
  if (component != nullptr) {
    if (Host* h = Host::Current()) h->Destroy(component);
  }
}

}  // namespace Engine
