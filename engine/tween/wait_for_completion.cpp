#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_world.h"

namespace Engine::Tweening {

using detail::TweenWorld;

bool WaitForCompletion::await_ready() const {
  if (TweenWorld::Current() != nullptr) return false;
  Log::Operation(LogLevel::Error, "WaitForCompletion", "no tween engine is running; nothing to wait for");
  return true;
}

void WaitForCompletion::await_suspend(std::coroutine_handle<> handle) {
  waiting_ = handle;
  ticket_ = TweenWorld::Current()->AddWaiter(tween_, handle);
}

WaitForCompletion::~WaitForCompletion() {
  // The waiting coroutine was dropped (or has resumed): the engine must not resume it again.
  if (ticket_ == 0) return;
  if (TweenWorld* world = TweenWorld::Current()) world->RemoveWaiter(ticket_);
}

}  // namespace Engine::Tweening
