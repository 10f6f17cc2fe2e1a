#pragma once

#include "engine/task.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Engine {

// Owns tasks that nobody awaits. A failed task is logged (with the scope's name) and freed; the
// program never terminates for it. Destroying the scope drops every task still running, so work
// started for a scene object never resumes after the object is gone.
class TaskScope {
 public:
  explicit TaskScope(std::string name = "task") : name_(std::move(name)) {}
  ~TaskScope();
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

  template <class T>
  void Spawn(Task<T> task) {
    if (!task.Valid()) return;
    if (task.IsCompleted()) {
      if (task.IsFaulted()) LogFailure(task.Exception());
      return;  // the Task frees its finished frame
    }
    auto handle = task.Release();
    Adopt(handle, handle.promise());
  }

  // Drops every running task now.
  void Clear();

  std::size_t Count() const { return tasks_.size(); }
  const std::string& Name() const { return name_; }

 private:
  friend void detail::NotifyScopeFinished(detail::PromiseBase& promise) noexcept;

  void Adopt(std::coroutine_handle<> handle, detail::PromiseBase& promise);
  void Finished(detail::PromiseBase& promise) noexcept;
  void LogFailure(const std::exception_ptr& failure) const noexcept;

  struct Entry {
    std::coroutine_handle<> handle;
    detail::PromiseBase* promise;
  };
  std::string name_;
  std::unordered_map<std::uint64_t, Entry> tasks_;
  std::uint64_t nextId_ = 1;
};

// Starts a detached task on the process-wide scope of the current host (or a fallback scope when
// there is no host): its failure is logged, never fatal.
template <class T>
void Spawn(Task<T> task);

TaskScope& GlobalTaskScope();

template <class T>
void Spawn(Task<T> task) {
  GlobalTaskScope().Spawn(std::move(task));
}

}  // namespace Engine
