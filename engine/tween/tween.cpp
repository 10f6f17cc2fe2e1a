/*
 * Implements the tween handle over records that the current tween world holds. The handle stores
 * just an index and a generation, so each call looks its record up anew or passes the handle to
 * the world. Setters go through Alive and return the handle unchanged when there is no live
 * record; Settable also guards the delay and the loops.
 */
#include "engine/tween/tween.h"

#include "engine/log.h"
#include "engine/tween/tween_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::Tweening {
namespace {

using detail::TweenRecord;
using detail::TweenWorld;

// The record of a live tween, or null (no engine, default handle, tween gone).
TweenRecord* Alive(const Tween& tween) {
  TweenWorld* world = TweenWorld::Current();
  TweenRecord* record = world != nullptr ? world->Find(tween) : nullptr;
  // Find can still return a record whose tween has ended, so the record's own state is asked too.
  return record != nullptr && record->Alive() ? record : nullptr;
}

// Delays and loops shape a sequence's timeline, so they are fixed once a tween is in one or runs.
bool Settable(const TweenRecord& record, const char* operation) {
  // A nested tween is refused even while it is still Waiting.
  if (record.nested || record.state != TweenRecord::State::Waiting) {
    Log::Operation(LogLevel::Warning, operation, "the tween has started or sits in a sequence; nothing changes");
    return false;
  }
  return true;
}

}  // namespace

bool Tween::IsActive() const { return Alive(*this) != nullptr; }

bool Tween::IsPlaying() const {
  TweenWorld* world = TweenWorld::Current();
  return world != nullptr && world->IsPlaying(*this);
}

bool Tween::IsComplete() const {
  TweenWorld* world = TweenWorld::Current();
  return world != nullptr && world->IsComplete(*this);
}

Tween& Tween::SetDelay(float seconds) {
  TweenRecord* record = Alive(*this);
  if (record == nullptr || !Settable(*record, "Tween::SetDelay")) return *this;
  // NaN, infinite, zero and negative delays all become 0.
  record->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  // There is no Settable check here, so the ease can also be changed on a running or nested tween.
  if (TweenRecord* record = Alive(*this)) record->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenRecord* record = Alive(*this);
  if (record == nullptr || !Settable(*record, "Tween::SetLoops")) return *this;
  // Every negative count is stored as -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
  record->loops = loops < 0 ? -1 : std::max(loops, 1);
  record->loopType = type;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  TweenRecord* record = Alive(*this);
  if (record == nullptr) return *this;
  // Only nesting is refused; a tween that already runs may still change its clock.
  if (record->nested) {
    Log::Operation(LogLevel::Warning, "Tween::SetUpdate", "a tween inside a sequence runs on the sequence's clock");
    return *this;
  }
  record->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetLink(const Object* owner) {
  if (TweenRecord* record = Alive(*this)) {
    // The record keeps the owner's id, not its pointer, so it holds nothing that dangles once the
    // object is destroyed. A null owner removes the link.
    record->linked = owner != nullptr;
    record->link = owner != nullptr ? owner->Id() : ObjectId{};
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // A later call replaces the callback set before; they do not add up. The same holds for OnUpdate
  // and OnKill.
  if (TweenRecord* record = Alive(*this)) record->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenRecord* record = Alive(*this)) record->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenRecord* record = Alive(*this)) record->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenWorld* world = TweenWorld::Current()) world->Kill(*this, complete);
}

void Tween::Pause() {
  TweenRecord* record = Alive(*this);
  if (record == nullptr) return;
  if (record->nested) {
    Log::Operation(LogLevel::Warning, "Tween::Pause", "a tween inside a sequence pauses with its sequence");
    return;
  }
  // Pausing is a flag beside the state, so Play only has to clear it and the position stays as it
  // was.
  record->paused = true;
}

void Tween::Play() {
  TweenRecord* record = Alive(*this);
  if (record == nullptr) return;
  if (record->nested) {
    Log::Operation(LogLevel::Warning, "Tween::Play", "a tween inside a sequence plays with its sequence");
    return;
  }
  record->paused = false;
}

float Tween::Duration(bool includeLoops) const {
  TweenWorld* world = TweenWorld::Current();
  // Uses Find instead of Alive, so a completed tween that the world still holds also reports its
  // length.
  const TweenRecord* record = world != nullptr ? world->Find(*this) : nullptr;
  if (record == nullptr) return 0;
  if (!includeLoops) return static_cast<float>(record->duration);
  // Endless loops must be caught before the product below, which needs a finite count: 3 loops of
  // 2 seconds give 6.
  if (record->LoopsForever()) return -1;
  return static_cast<float>(record->duration * record->FiniteLoops());
}

float Tween::Elapsed() const {
  TweenWorld* world = TweenWorld::Current();
  const TweenRecord* record = world != nullptr ? world->Find(*this) : nullptr;
  // Like Duration, this also answers for a held tween that has ended, and gives 0 when no record
  // is found.
  return record != nullptr ? static_cast<float>(record->position) : 0.0f;
}

}  // namespace Engine::Tweening
