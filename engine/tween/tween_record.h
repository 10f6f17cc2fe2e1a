#pragma once

#include "engine/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_driver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine::Tweening::detail {

// One entry of a sequence's timeline: a nested tween or a callback, at a time from the sequence's
// start. A nested tween's stretch runs from `start` to `end` (its own delay and loops included).
struct SequenceItem {
  double start = 0;
  double end = 0;
  std::uint32_t index = 0;  // nested tween; generation 0 for a callback
  std::uint32_t generation = 0;
  std::function<void()> callback;
};

// A slot of the tween engine's table: one tween or sequence while in use. The generation tells the
// handles of successive occupants apart.
struct TweenRecord {
  enum class State : std::uint8_t { Waiting, Running, Completed, Killed };

  // Identity.
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool inUse = false;
  // Earlier occupants of the slot and whether they completed, newest first, so that a handle still
  // reads IsComplete for a while after its tween went away.
  std::array<std::pair<std::uint32_t, bool>, 4> history{};

  // Settings.
  bool isSequence = false;
  double delay = 0;
  double duration = 0;  // one loop; a sequence's timeline length
  int loops = 1;        // < 0: without end
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool ignoreTimeScale = false;
  bool linked = false;
  ObjectId link;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::function<void()> onKill;
  std::unique_ptr<TweenDriver> driver;  // value tweens

  // State.
  State state = State::Waiting;
  bool paused = false;
  double delayElapsed = 0;  // independent tweens: time counted towards the delay
  double position = 0;      // time into the current loop
  int loop = 0;             // current loop, from 0

  // Nesting: owned by a sequence, which drives it.
  bool nested = false;
  std::uint32_t parent = 0;
  std::uint32_t parentGeneration = 0;
  bool passDone = false;  // reached its end in the owning sequence's current pass

  // Sequences.
  std::vector<SequenceItem> items;  // ordered by start time, insertion order among equals
  double lastStart = 0;             // start of the latest appended or inserted tween (Join)
  double timelinePosition = 0;      // where the children were last driven to
  bool freshPass = true;            // nothing driven yet in this pass: items at its start are due

  bool Alive() const { return inUse && (state == State::Waiting || state == State::Running); }
  bool LoopsForever() const { return loops < 0; }
  int FiniteLoops() const { return loops < 1 ? 1 : loops; }
};

}  // namespace Engine::Tweening::detail
