#include "engine/routine_runner.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Engine {

struct RoutineRunner::Entry {
  std::uint64_t id = 0;
  WeakRef<Component> owner;
  // The routine's code runs right now (a step is under way): its frames must not be destroyed.
  bool stepping = false;
  bool stopRequested = false;
  // Assigned once the first step has returned.
  Task<bool> driver;

  bool OwnerActive() const {
    const Component* c = owner.Get();
    return c != nullptr && c->IsActiveAndEnabled();
  }
  bool CanStep() const { return !stopRequested && OwnerActive(); }
  bool Ended() const { return driver.Valid() && driver.IsCompleted(); }
};

namespace {

std::string OwnerPath(const Component* owner) {
  if (owner == nullptr) return "a destroyed owner";
  const Node* node = owner->GetNode();
  return node != nullptr ? node->Path() : "a detached component";
}

void LogFailure(const Component* owner, const std::exception_ptr& failure) {
  std::string what = "an unknown error";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Operation(LogLevel::Error, "Routine", "a routine on " + OwnerPath(owner) + " failed: " + what);
}

}  // namespace

RoutineRunner::RoutineRunner() = default;
RoutineRunner::~RoutineRunner() = default;

std::size_t RoutineRunner::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->stopRequested && !e->Ended() && e->OwnerActive();
  }));
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  Node* node = owner.GetNode();
  if (node == nullptr || !owner.IsActiveAndEnabled()) {
    Log::Operation(LogLevel::Error, "StartRoutine",
                   "cannot start a routine on " + OwnerPath(&owner) + ": the owner is not active and enabled");
    return {};
  }
  if (!routine.Valid()) {
    Log::Operation(LogLevel::Error, "StartRoutine", "cannot start an empty routine on " + node->Path());
    return {};
  }
  RoutineRunner* runner = node->GetComponent<RoutineRunner>();
  if (runner == nullptr) runner = node->AddComponent<RoutineRunner>();
  return runner->StartHere(owner, std::move(routine));
}

RoutineHandle RoutineRunner::StartHere(Component& owner, Routine routine) {
  auto created = std::make_unique<Entry>();
  Entry* entry = created.get();
  entry->id = nextId_++;
  entry->owner = &owner;
  // Listed before the first step runs, so that step can stop it (or everything on this node).
  entries_.push_back(std::move(created));
  Task<bool> driver = Drive(std::move(routine), entry);
  entry->driver = std::move(driver);
  const RoutineHandle handle(this, entry->id);
  if (entry->Ended()) {
    std::erase_if(entries_, [entry](const auto& e) { return e.get() == entry; });
  }
  return handle;
}

RoutineRunner::Entry* RoutineRunner::FindEntry(std::uint64_t id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return e.get();
  }
  return nullptr;
}

bool RoutineRunner::Stop(const RoutineHandle& handle, const Component* onlyOwner) {
  RoutineRunner* runner = handle.runner_.Get();
  if (runner == nullptr) return false;
  Entry* entry = runner->FindEntry(handle.id_);
  if (entry == nullptr || entry->stopRequested || entry->Ended()) return false;
  if (onlyOwner != nullptr && entry->owner.Get() != onlyOwner) return false;
  // An owner switched off since the last check has stopped it already; it is only forgotten here.
  const bool wasRunning = entry->OwnerActive();
  if (entry->stepping) {
    // Its code is on the stack: it ends when the step returns.
    entry->stopRequested = true;
    return wasRunning;
  }
  auto it = std::find_if(runner->entries_.begin(), runner->entries_.end(),
                         [entry](const auto& e) { return e.get() == entry; });
  std::unique_ptr<Entry> dropped = std::move(*it);
  runner->entries_.erase(it);
  // Destroying the frames cancels the pending wait; it may run destructors of the routine's
  // closures, which is why the list is already consistent.
  dropped.reset();
  return wasRunning;
}

bool RoutineRunner::IsRunning(const RoutineHandle& handle) {
  const RoutineRunner* runner = handle.runner_.Get();
  if (runner == nullptr) return false;
  const Entry* entry = runner->FindEntry(handle.id_);
  return entry != nullptr && !entry->stopRequested && !entry->Ended() && entry->OwnerActive();
}

void RoutineRunner::StopAll() {
  std::vector<std::unique_ptr<Entry>> dropped;
  for (auto& e : entries_) {
    if (e->stepping) {
      e->stopRequested = true;
    } else {
      dropped.push_back(std::move(e));
    }
  }
  std::erase_if(entries_, [](const auto& e) { return e == nullptr; });
  dropped.clear();
}

void RoutineRunner::Update() {
  // Forget routines that have ended, and stop those whose owner was disabled or destroyed.
  std::vector<std::unique_ptr<Entry>> dropped;
  for (auto& e : entries_) {
    if (!e->stepping && (e->Ended() || !e->CanStep())) dropped.push_back(std::move(e));
  }
  if (dropped.empty()) return;
  std::erase_if(entries_, [](const auto& e) { return e == nullptr; });
  dropped.clear();
}

void RoutineRunner::OnDisable() { StopAll(); }

void RoutineRunner::OnDestroy() { StopAll(); }

Task<bool> RoutineRunner::Drive(Routine routine, Entry* entry) {
  for (;;) {
    if (!entry->CanStep()) co_return false;
    entry->stepping = true;
    const bool yielded = routine.MoveNext();
    entry->stepping = false;
    if (routine.Failure()) {
      LogFailure(entry->owner.Get(), routine.Failure());
      co_return false;
    }
    if (!yielded) co_return true;
    // The step may have stopped its routine or switched its owner off: its yield is not honoured.
    if (!entry->CanStep()) co_return false;

    YieldKind kind = routine.CurrentKind();
    const double seconds = routine.CurrentSeconds();
    if ((kind == YieldKind::ScaledSeconds || kind == YieldKind::RealSeconds) && seconds <= 0) {
      kind = YieldKind::NextFrame;
    }
    switch (kind) {
      case YieldKind::NextFrame:
        co_await NextFrame();
        break;
      case YieldKind::FixedStep:
        co_await NextFixedStep();
        break;
      case YieldKind::ScaledSeconds:
        co_await WaitSeconds(seconds);
        break;
      case YieldKind::RealSeconds:
        co_await WaitRealSeconds(seconds);
        break;
      case YieldKind::Routine: {
        Routine inner = routine.TakeInner();
        Task<bool> innerDriver = Drive(std::move(inner), entry);
        const bool innerEnded = co_await innerDriver;
        if (!innerEnded) co_return false;
        break;
      }
    }
  }
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return RoutineRunner::Start(owner, std::move(routine));
}

bool StopRoutine(const RoutineHandle& handle) { return RoutineRunner::Stop(handle, nullptr); }

bool StopRoutine(Component& owner, const RoutineHandle& handle) { return RoutineRunner::Stop(handle, &owner); }

bool IsRoutineRunning(const RoutineHandle& handle) { return RoutineRunner::IsRunning(handle); }

}  // namespace Engine
