/*
 * Steps a coroutine through the single handle a Routine owns: MoveNext resumes it, the promise
 * records the yield or exception, and the accessors read that back while the frame lives.
 */
#include "engine/routine.h"

#include "engine/log.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::MoveNext() {
  if (!handle_ || handle_.done()) return false;
  promise_type& promise = handle_.promise();
  // Resuming a coroutine that is not suspended is undefined behaviour, so a nested call is turned
  // away before resume.
  if (promise.stepping) {
    Log::Operation(LogLevel::Error, "Routine::MoveNext", "a routine cannot step itself from inside its own step");
    return false;
  }
  promise.stepping = true;
  handle_.resume();
  // The frame is still there: a finished coroutine stays suspended at its final point.
  handle_.promise().stepping = false;
  return !handle_.done();
}

bool Routine::Reset() {
  Log::Operation(LogLevel::Error, "Routine::Reset", "a routine cannot be reset");
  return false;
}

YieldKind Routine::CurrentKind() const { return handle_ ? handle_.promise().current.kind : YieldKind::NextFrame; }

double Routine::CurrentSeconds() const { return handle_ ? handle_.promise().current.seconds : 0.0; }

Routine Routine::TakeInner() {
  if (!handle_) return Routine();
  // Emptying the slot moves ownership out, so the promise will not also destroy the inner frame; a
  // second call gives an empty routine.
  return Routine(std::exchange(handle_.promise().current.inner, {}));
}

std::exception_ptr Routine::Failure() const { return handle_ ? handle_.promise().failure : nullptr; }

}  // namespace Engine
