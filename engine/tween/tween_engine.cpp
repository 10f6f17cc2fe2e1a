/*
 * Owns the tween world behind a private pointer and feeds it both frame deltas from a host frame
 * stage.
 */
#include "engine/host.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_world.h"

namespace Engine::Tweening {

struct TweenEngine::Impl {
  Impl(Host& host, TweenEngine& owner) : world(host, owner) {}
  detail::TweenWorld world;
  // Members are destroyed in reverse order, so this goes before the world its callback points to.
  Subscription stage;
};

TweenEngine::TweenEngine(Host& host) : impl_(new Impl(host, *this)) {
  detail::TweenWorld* world = &impl_->world;
  impl_->stage = host.AddFrameStage([world](double scaledDelta, double realDelta) { world->Update(scaledDelta, realDelta); });
}

TweenEngine::~TweenEngine() { delete impl_; }

// Null whenever the world finds no current one.
TweenEngine* TweenEngine::Current() {
  detail::TweenWorld* world = detail::TweenWorld::Current();
  return world != nullptr ? &world->Owner() : nullptr;
}

int TweenEngine::ActiveCount() const { return impl_->world.ActiveCount(); }

void TweenEngine::KillAll() { impl_->world.KillAll(); }

}  // namespace Engine::Tweening
