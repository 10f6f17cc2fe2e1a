#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class RoutineRunner;

// Refers to a started routine. Cheap to copy; reads as not running once the routine has ended,
// was stopped, or its owner is gone. A default handle refers to nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool Valid() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  friend class RoutineRunner;
  RoutineHandle(WeakRef<RoutineRunner> runner, std::uint64_t id) : runner_(runner), id_(id) {}

  WeakRef<RoutineRunner> runner_;
  std::uint64_t id_ = 0;
};

// Starts a routine on an owner component: the first step runs at once, later steps when the
// routine's yields fall due (the task stage of a frame). The routine stops for good when the
// owner is destroyed or deactivated (the component disabled or its node inactive in the
// hierarchy), or when it is stopped by its handle. Starting on an owner that is not active and
// enabled logs an error and returns an empty handle.
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Stops a routine wherever it runs. Stopping a routine from inside its own step ends it once
// that step returns (what the step yielded is ignored). False when it was not running.
bool StopRoutine(const RoutineHandle& handle);
// Stops the routine only if it runs on this owner.
bool StopRoutine(Component& owner, const RoutineHandle& handle);
bool IsRoutineRunning(const RoutineHandle& handle);

// The routines started on the components of one node. Added to the node by StartRoutine when
// the first routine starts there; use the functions above rather than this class.
//
// Stopping: the node's deactivation or destruction reaches this component's own hooks at once.
// Other code cannot observe an owner component being disabled or destroyed on its own, so a
// routine checks its owner before every step and after it, and this component checks every
// owner once per frame; an owner disabled and enabled again between two such checks (within
// one frame) keeps its routines.
class RoutineRunner final : public Component {
 public:
  RoutineRunner();
  ~RoutineRunner() override;

  // Routines on this node that have not ended yet.
  std::size_t RunningCount() const;

  static RoutineHandle Start(Component& owner, Routine routine);
  static bool Stop(const RoutineHandle& handle, const Component* onlyOwner);
  static bool IsRunning(const RoutineHandle& handle);

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Entry;

  RoutineHandle StartHere(Component& owner, Routine routine);
  Entry* FindEntry(std::uint64_t id) const;
  void StopAll();
  // Drives one routine (and, recursively, the inner routines it yields). True when the routine
  // ended by itself; false when it was stopped or failed.
  static Task<bool> Drive(Routine routine, Entry* entry);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
};

}  // namespace Engine
