#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/ease.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class Host;
}

namespace Engine::Tweening {

enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// How a rotation tween reads its end value: Fast takes the shortest way to the end angles;
// FastBeyond360 turns by the full difference (720 is two turns); WorldAxisAdd and LocalAxisAdd
// add the value to the start angles (about world or local axes; on a flat UI both turn about z).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

class TweenEngine;
namespace detail {
class TweenWorld;
}

// A handle to a tween or a sequence that the tween engine holds: copies refer to the same tween,
// and a handle whose tween was killed or has completed and gone reads as not active. A default
// handle refers to nothing; every call on it does nothing.
//
// Life of a tween: created playing; waits its start delay (counted on its own clock); reads its
// start value when it starts; writes eased values every update; on the last update writes the
// exact end value, runs OnComplete and goes away (the engine drops it). Kill ends it without
// completing (nothing more is written, OnComplete does not run). A tween linked to an object dies
// with it. Scaled tweens stand still while the time scale is 0; tweens set to ignore the time
// scale run on real time.
//
// Loops: Restart plays every loop from the start value read when the tween started; Yoyo plays
// every second loop backwards (an even count ends on the start value); Incremental moves every
// loop on by the change of one loop. A tween of zero length plays one loop per update.
// OnKill runs whenever the engine drops the tween: after Kill, and after OnComplete.
// Delays and loops are fixed once a tween has started or was placed in a sequence.
class Tween {
 public:
  Tween() = default;

  // Alive: not killed, not completed.
  bool IsActive() const;
  // Alive and not paused.
  bool IsPlaying() const;
  // Completed (all loops), whether or not it is still held.
  bool IsComplete() const;

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // loops < 0: without end. loops 0 or 1: once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: real time, whatever the time scale.
  Tween& SetUpdate(bool ignoreTimeScale);
  // The tween is killed when the object is destroyed (checked at every update, before writing).
  Tween& SetLink(const Object* owner);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // complete: first jumps to the end (of the last loop; of the current one when looping without
  // end), writing the end values and running OnComplete.
  void Kill(bool complete = false);
  void Pause();
  void Play();

  // One loop's length without the start delay; with includeLoops, all loops (infinite: -1).
  float Duration(bool includeLoops = true) const;
  // Seconds played of the current loop, after the start delay.
  float Elapsed() const;

  bool operator==(const Tween&) const = default;
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class TweenEngine;
  friend class Sequence;
  friend class detail::TweenWorld;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A timeline of tweens. Nested tweens belong to the sequence: they are not updated on their own,
// their start values are read when the sequence reaches them, their own eases and delays apply
// inside their stretch, and the sequence's ease (SetEase on the sequence) shapes its whole
// timeline. A sequence is filled in the frame it is created; it starts at the next update.
// A sequence eases linearly unless SetEase is called on it. Its Restart loops replay the nested
// tweens from the start values they read when the sequence first reached them; callbacks run
// every time the timeline passes them (also backwards, in a Yoyo loop). A sequence of zero
// length completes at its first update; looping, it plays one loop per update. A nested tween
// lives as long as its sequence (IsActive, WaitForCompletion) and pauses, plays and keeps time
// with it: Pause, Play and SetUpdate on a nested tween are refused (logged).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything already in the sequence (the tween's start delay comes first).
  Sequence& Append(Tween tween);
  // At a time from the start of the sequence.
  Sequence& Insert(float atSeconds, Tween tween);
  // At the start time of the last appended or inserted tween.
  Sequence& Join(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);

 private:
  friend class TweenEngine;
  friend class detail::TweenWorld;
  using Tween::Tween;
};

Sequence NewSequence();

// A value tween between what the getter reads when the tween starts and the end value.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
Tween To(std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 end, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

// Along a Catmull-Rom spline from the value at the start through the waypoints, at constant speed
// (the curve is measured with `resolution` segments between two points).
Tween Path(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> waypoints,
           float duration, int resolution = 10);
// Moves to the end value while hopping numJumps times, jumpPower units high (on y).
Tween Jump(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float jumpPower,
           int numJumps, float duration);
// Euler angles in degrees, read as the mode says.
Tween Rotate(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration,
             RotateMode mode = RotateMode::Fast);

// Awaits the end of a tween: resumes once it has completed or is no longer alive (killed, or a
// default handle), always at a later tween update than the one in which it was awaited, never
// inside the await itself.
class WaitForCompletion {
 public:
  explicit WaitForCompletion(Tween tween) : tween_(tween) {}
  WaitForCompletion(const WaitForCompletion&) = delete;
  WaitForCompletion& operator=(const WaitForCompletion&) = delete;
  ~WaitForCompletion();
  // Ready at once only when no tween engine runs (logged): there is no update to wait for.
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const {}

 private:
  Tween tween_;
  std::coroutine_handle<> waiting_;
  std::uint64_t ticket_ = 0;
};

// The tween engine of a host: updated once per frame in the host's tween stage.
class TweenEngine {
 public:
  explicit TweenEngine(Host& host);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The engine of the running host, or null.
  static TweenEngine* Current();

  // Tweens and sequences held (nested ones not counted).
  int ActiveCount() const;
  void KillAll();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace Engine::Tweening
