#pragma once

#include "engine/object.h"
#include "engine/task_scope.h"

#include <memory>

namespace Engine {

class Node;
class Host;

// A behaviour attached to a node. The host drives its life cycle through non-virtual entry points
// that call the protected hooks, in this order:
//   Awake     once, when the component first finds its node active in the hierarchy;
//   OnEnable  each time it becomes active and enabled;
//   Start     once, before its first Update;
//   Update    every frame while active and enabled;
//   OnDisable each time it stops being active and enabled (also before destruction);
//   OnDestroy once, when it is destroyed, if it was awoken.
// Focus, pause and quit notices reach every active and enabled component.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node* GetNode() const { return node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return awake_; }

  // Work owned by this component: dropped, never resumed, when the component is destroyed.
  TaskScope& Tasks();
  template <class T>
  void StartTask(Task<T> task) {
    Tasks().Spawn(std::move(task));
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Node;
  friend class Host;

  // Called by the node when its activity in the hierarchy changes.
  void HierarchyActivated();
  void HierarchyDeactivated();
  void RunUpdate();
  void RunDestroy();

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  std::unique_ptr<TaskScope> tasks_;
};

}  // namespace Engine
