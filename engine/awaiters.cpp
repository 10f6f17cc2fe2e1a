#include "engine/awaiters.h"

#include "engine/host.h"

#include <exception>

namespace Engine {
namespace detail {

Scheduler* CurrentScheduler() {
  Host* host = Host::Current();
  return host != nullptr ? &host->GetScheduler() : nullptr;
}

double CurrentTime(TimeKind kind) {
  Host* host = Host::Current();
  if (host == nullptr) return 0.0;
  return kind == TimeKind::Real ? host->RealTime() : host->Time();
}

}  // namespace detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // Every task already runs (tasks start eagerly), so awaiting them in turn waits for all of them.
  std::exception_ptr first;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace Engine
