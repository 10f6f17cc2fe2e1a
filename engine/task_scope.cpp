/*
 * Keeps the frames of detached coroutines under ids and destroys each one when it finishes or when
 * the scope is cleared. Adopt records a frame and writes the scope and id into its promise; a
 * finishing task comes back through NotifyScopeFinished to Finished, which finds it by that id.
 */
#include "engine/task_scope.h"

#include "engine/host.h"
#include "engine/log.h"

#include <vector>

namespace Engine {

namespace detail {
void NotifyScopeFinished(PromiseBase& promise) noexcept { promise.scope->Finished(promise); }
}  // namespace detail

TaskScope::~TaskScope() { Clear(); }

void TaskScope::Clear() {
  // Take the tasks out first: dropping one frame may finish or spawn others.
  while (!tasks_.empty()) {
    std::vector<Entry> dropped;
    dropped.reserve(tasks_.size());
    for (auto& [id, entry] : tasks_) {
      entry.promise->scope = nullptr;
      dropped.push_back(entry);
    }
    // Emptied before the destroys, so a task spawned by a destructor below lands in an empty map
    // and the outer loop takes it in its next round.
    tasks_.clear();
    for (auto& entry : dropped) entry.handle.destroy();
  }
}

void TaskScope::Adopt(std::coroutine_handle<> handle, detail::PromiseBase& promise) {
  const std::uint64_t id = nextId_++;
  promise.scope = this;
  promise.scopeId = id;
  tasks_.emplace(id, Entry{handle, &promise});
}

void TaskScope::Finished(detail::PromiseBase& promise) noexcept {
  auto it = tasks_.find(promise.scopeId);
  if (it == tasks_.end()) return;
  // Copied because the erase ends the map's entry. The promise lives inside the frame, so its
  // exception must be logged before destroy.
  Entry entry = it->second;
  tasks_.erase(it);
  if (promise.exception) LogFailure(promise.exception);
  entry.handle.destroy();
}

void TaskScope::LogFailure(const std::exception_ptr& failure) const noexcept {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Log::Error("{} failed: {}", name_, e.what());
  } catch (...) {
    Log::Error("{} failed with an unknown error", name_);
  }
}

TaskScope& GlobalTaskScope() {
  if (Host* host = Host::Current()) return host->Tasks();
  static TaskScope fallback("detached task");
  return fallback;
}

}  // namespace Engine
