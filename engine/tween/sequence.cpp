/*
 * Builds sequences by handing each step to the current tween world; the handle itself stores no
 * steps. Append, Insert and Join go through the same Add and differ in the placement and time they
 * pass. Without a world they change nothing and still return the sequence, so chained calls keep
 * working.
 */
#include "engine/tween/tween.h"

#include "engine/log.h"
#include "engine/tween/tween_world.h"

#include <utility>

namespace Engine::Tweening {

using detail::TweenWorld;

Sequence& Sequence::Append(Tween tween) {
  if (TweenWorld* world = TweenWorld::Current()) {
    world->Add(*this, tween, TweenWorld::Placement::AfterAll, 0, "Sequence::Append");
  }
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  if (TweenWorld* world = TweenWorld::Current()) {
    world->Add(*this, tween, TweenWorld::Placement::At, atSeconds, "Sequence::Insert");
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (TweenWorld* world = TweenWorld::Current()) {
    world->Add(*this, tween, TweenWorld::Placement::WithLast, 0, "Sequence::Join");
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenWorld* world = TweenWorld::Current()) world->AddInterval(*this, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Without a world the callback is dropped here, unlogged, and the sequence will not run it.
  if (TweenWorld* world = TweenWorld::Current()) world->AddCallback(*this, std::move(callback));
  return *this;
}

Sequence NewSequence() {
  TweenWorld* world = TweenWorld::Current();
  if (world == nullptr) {
    Log::Operation(LogLevel::Error, "NewSequence", "no tween engine is running");
    // A default handle refers to no tween.
    return Sequence();
  }
  return world->CreateSequence();
}

}  // namespace Engine::Tweening
