/*
 * Turns changes of node activity, the enabled flag and destruction into hook calls. The flags
 * awake_, started_ and enabledCalled_ keep the one-time hooks single and pair each OnDisable with
 * an earlier OnEnable.
 */
#include "engine/component.h"

#include "engine/node.h"

namespace Engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is kept even while the node is inactive; HierarchyActivated reads it later.
  if (node_ == nullptr || !node_->ActiveInHierarchy() || destroyed_) return;
  if (enabled) {
    HierarchyActivated();
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && node_ != nullptr && node_->ActiveInHierarchy();
}

TaskScope& Component::Tasks() {
  if (!tasks_) tasks_ = std::make_unique<TaskScope>(node_ != nullptr ? node_->Name() + " task" : "task");
  return *tasks_;
}

void Component::HierarchyActivated() {
  if (destroyed_) return;
  if (!awake_) {
    awake_ = true;
    Awake();
    // Awake may have switched the node or this component off.
    if (destroyed_ || node_ == nullptr || !node_->ActiveInHierarchy()) return;
  }
  if (enabled_ && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  }
}

void Component::HierarchyDeactivated() {
  if (enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::RunUpdate() {
  if (!IsActiveAndEnabled()) return;
  if (!started_) {
    started_ = true;
    Start();
    // Start may have disabled or destroyed this component, so Update needs a fresh check.
    if (!IsActiveAndEnabled()) return;
  }
  Update();
}

void Component::RunDestroy() {
  if (destroyed_) return;
  HierarchyDeactivated();
  destroyed_ = true;
  if (awake_) OnDestroy();
  // Comes after OnDestroy, so tasks started in that hook are dropped too.
  tasks_.reset();
}

}  // namespace Engine
