/*
 * Builds the tweens callers ask for by pairing a driver, which knows how to read and write the
 * value, with a duration. Each factory first asks Ready for an engine and returns an empty Tween
 * when there is none or the setter is missing. Other odd arguments are logged and the tween is
 * still created.
 */
#include "engine/log.h"
#include "engine/tween/jump_driver.h"
#include "engine/tween/path_driver.h"
#include "engine/tween/rotate_driver.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_world.h"
#include "engine/tween/value_driver.h"

#include <memory>
#include <utility>

namespace Engine::Tweening {
namespace {

using detail::TweenWorld;

// The engine that takes a new tween, or null (logged) when there is none or nothing to write to.
TweenWorld* Ready(const char* operation, bool hasSetter, float duration) {
  // Looked up on every call, since the current engine can change with the host.
  TweenWorld* world = TweenWorld::Current();
  if (world == nullptr) {
    Log::Operation(LogLevel::Error, operation, "no tween engine is running");
    return nullptr;
  }
  if (!hasSetter) {
    Log::Operation(LogLevel::Error, operation, "the tween has no setter");
    return nullptr;
  }
  // Written as a negated comparison so that NaN is reported too; CreateTween turns both into 0.
  if (!(duration >= 0)) Log::Operation(LogLevel::Warning, operation, "a negative duration plays as 0");
  return world;
}

// Shared body of the To overloads. The getter and setter are moved into the driver, which the new
// record then owns.
template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  TweenWorld* world = Ready("To", static_cast<bool>(set), duration);
  if (world == nullptr) return Tween();
  return world->CreateTween(std::make_unique<detail::ValueDriver<T>>(std::move(get), std::move(set), end), duration);
}

}  // namespace

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return MakeValue<float>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  return MakeValue<int>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
  return MakeValue<Vector2>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
  return MakeValue<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 end, float duration) {
  return MakeValue<Vector4>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return MakeValue<Color>(std::move(get), std::move(set), end, duration);
}

Tween Path(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> waypoints,
           float duration, int resolution) {
  TweenWorld* world = Ready("Path", static_cast<bool>(set), duration);
  if (world == nullptr) return Tween();
  // Only a warning: the driver is still created, so the caller gets a live handle whose callbacks
  // run as usual.
  if (waypoints.empty()) Log::Operation(LogLevel::Warning, "Path", "a path without waypoints stays where it starts");
  // The value is passed on to the driver as given.
  if (resolution < 1) Log::Operation(LogLevel::Warning, "Path", "the resolution is at least 1");
  return world->CreateTween(
      std::make_unique<detail::PathDriver>(std::move(get), std::move(set), std::move(waypoints), resolution), duration);
}

Tween Jump(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float jumpPower,
           int numJumps, float duration) {
  TweenWorld* world = Ready("Jump", static_cast<bool>(set), duration);
  if (world == nullptr) return Tween();
  // Clamped before the driver is built, so -2 reaches it as 0 and the tween still plays for its
  // full duration.
  if (numJumps < 0) {
    Log::Operation(LogLevel::Warning, "Jump", "a negative number of jumps makes no hop");
    numJumps = 0;
  }
  return world->CreateTween(
      std::make_unique<detail::JumpDriver>(std::move(get), std::move(set), end, jumpPower, numJumps), duration);
}

Tween Rotate(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration,
             RotateMode mode) {
  // Checked before the driver is made, so on failure the callables are simply dropped with the
  // arguments.
  TweenWorld* world = Ready("Rotate", static_cast<bool>(set), duration);
  if (world == nullptr) return Tween();
  return world->CreateTween(std::make_unique<detail::RotateDriver>(std::move(get), std::move(set), end, mode),
                            duration);
}

}  // namespace Engine::Tweening
