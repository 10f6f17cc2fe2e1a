/*
 * Runs the scene frame by frame. Step moves the clocks, runs queued actions, tasks, stages and
 * component updates, and then carries out the destruction requested along the way. Destroy only
 * queues its target, and ApplyDeferred removes it once the updates are over. Advance and RunUntil
 * loop over Step, and the Notify methods reach components through Broadcast.
 */
#include "engine/host.h"

#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"

namespace Engine {
namespace {
Host* g_current = nullptr;
}

Host* Host::Current() { return g_current; }

Host::Host(std::unique_ptr<FrameClock> clock) : clock_(std::move(clock)) {
  if (g_current != nullptr) Log::Error("Host() --> a second host was created; the newest one is current");
  g_current = this;
  root_ = std::unique_ptr<Node>(new Node(*this, "", nullptr));
  root_->isSceneRoot_ = true;
  tweens_ = std::make_unique<Tweening::TweenEngine>(*this);
  events_ = std::make_unique<UI::EventSystem>(*this);
}

Host::~Host() {
  // The scene goes first, with its hooks, so components can still reach the host while dying.
  root_->RunDestroyHooks();
  root_.reset();
  events_.reset();
  tweens_.reset();
  tasks_.Clear();
  // Cleared last, and only by its holder, so destroying an older host leaves a newer one current.
  if (g_current == this) g_current = nullptr;
}

void Host::Step(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  deltaTime_ = realDelta * timeScale_;
  realTime_ += unscaledDeltaTime_;
  scaledTime_ += deltaTime_;
  bool fixedStepRan = false;
  fixedAccumulator_ += deltaTime_;
  // With a 0.02 s step and a 0.05 s delta this loops twice and keeps 0.01 s for later frames.
  // ResumeDue learns whether a step ran, not how many.
  while (fixedAccumulator_ >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    fixedStepRan = true;
  }

  scheduler_.BeginFrame();
  onFrameStart_.Raise();
  queue_->Drain();
  scheduler_.ResumeDue(realTime_, scaledTime_, fixedStepRan);
  stages_.Raise(deltaTime_, unscaledDeltaTime_);

  updating_.clear();
  root_->CollectUpdatable(updating_);
  // The list holds raw pointers; a Destroy call made by an update frees none of them, since
  // removal waits for ApplyDeferred.
  for (Component* c : updating_) c->RunUpdate();

  ApplyDeferred();
  onFrameEnd_.Raise();
}

void Host::Advance(double realSeconds, double frameSeconds) {
  // The margin absorbs rounding: sixty deltas of 1/60 may add up to just under 1, which would cost
  // an extra frame.
  const double end = realTime_ + realSeconds - 1e-9;
  while (realTime_ < end) Step(frameSeconds);
}

bool Host::RunUntil(const std::function<bool()>& condition, double limitRealSeconds, double frameSeconds) {
  const double end = realTime_ + limitRealSeconds;
  while (!condition()) {
    if (realTime_ >= end) return false;
    Step(frameSeconds);
  }
  return true;
}

void Host::Destroy(Node* node) {
  if (node == nullptr || node == root_.get() || node->destroyRequested_) return;
  node->destroyRequested_ = true;
  pendingNodes_.push_back(node);
}

void Host::Destroy(Component* component) {
  if (component == nullptr) return;
  pendingComponents_.push_back(component);
}

void Host::ApplyDeferred() {
  // Hooks of dying objects may ask for more destruction: loop until nothing is pending.
  while (!pendingNodes_.empty() || !pendingComponents_.empty()) {
    // Moved out first, because a hook that calls Destroy appends to the pending list while this
    // batch is being walked.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : components) {
      if (Component* c = ref.Get(); c != nullptr && c->node_ != nullptr) c->node_->DestroyComponentNow(c);
    }
    auto nodes = std::move(pendingNodes_);
    pendingNodes_.clear();
    for (auto& ref : nodes) {
      Node* node = ref.Get();
      if (node == nullptr) continue;
      node->RunDestroyHooks();
      // A hook may have moved it; it goes from wherever it is now.
      if (Node* n = ref.Get(); n != nullptr && n->parent_ != nullptr) n->DetachFromParent();
    }
  }
}

Subscription Host::AddFrameStage(FrameStage stage) { return stages_.Subscribe(std::move(stage)); }

void Host::Broadcast(const std::function<void(Component&)>& call) {
  std::vector<Component*> all;
  root_->CollectUpdatable(all);
  for (Component* c : all) {
    // Tested at call time, so a component that an earlier call disabled is skipped.
    if (c->IsActiveAndEnabled()) call(*c);
  }
}

void Host::NotifyFocus(bool hasFocus) {
  Broadcast([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Host::NotifyPause(bool paused) {
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Host::NotifyQuit() {
  if (quitting_) return;
  // Set before the broadcast, so a quit handler that calls NotifyQuit again returns at once.
  quitting_ = true;
  Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace Engine
