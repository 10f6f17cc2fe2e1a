/*
 * Plays tweens and sequences from a table of reusable slots; a handle carries an index and a
 * generation, so a stale one finds nothing. Update steps the records that stand on their own: Step
 * counts delay and loops, DriveAt turns a point of a loop into a driver write or a timeline
 * position, and DriveChildren and DriveChild carry that position into nested records. User
 * callbacks may kill or create tweens midway, so Alive() is tested again before going on, and dead
 * records are queued first and cleared later. Update resumes waiting coroutines last.
 */
#include "engine/tween/tween_world.h"

#include "engine/host.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::Tweening::detail {
namespace {

TweenWorld* g_world = nullptr;
// Shared by every engine of the process, so a handle kept from an earlier host never matches.
std::uint32_t g_nextGeneration = 1;
// Names a waiter independently of its place in waiters_, so two waits on the same tween can be
// told apart.
std::uint64_t g_nextTicket = 1;

// Loops shorter than this play one per update: a loop of no length must not spin.
constexpr double kZeroLength = 1e-6;
// Loop ends handled in one update at most; beyond, the rest of the time is folded into one loop.
constexpr int kMostLoopEndsPerUpdate = 1000;

std::uint32_t NextGeneration() {
  const std::uint32_t generation = g_nextGeneration++;
  // Unsigned overflow wraps: after 4294967295 is handed out the counter reads 0 and is moved on to
  // 1.
  if (g_nextGeneration == 0) g_nextGeneration = 1;  // 0 is the generation of no tween
  return generation;
}

// How many whole changes one full play of a tween (all its loops) moves its values on.
int NetCycles(const TweenRecord& tween) {
  switch (tween.loopType) {
    case LoopType::Restart: return 1;
    case LoopType::Incremental: return tween.FiniteLoops();
    // An even number of Yoyo loops ends where it began and moves nothing on; an odd number ends at
    // the far side.
    case LoopType::Yoyo: return tween.FiniteLoops() % 2;
  }
  return 1;
}

// Loops count from 0, so a Yoyo tween plays loops 1, 3, 5 and so on in reverse.
bool Backwards(const TweenRecord& tween, int loop) { return tween.loopType == LoopType::Yoyo && loop % 2 == 1; }

// With 3 loops this holds from loop 2 on; a tween that loops forever has no last loop.
bool OnLastLoop(const TweenRecord& tween) { return !tween.LoopsForever() && tween.loop >= tween.FiniteLoops() - 1; }

// Runs one of a record's callbacks. The callback may replace itself, kill its tween or create
// others; a kept callback goes back unless it was replaced or its tween went away.
void Invoke(TweenRecord& tween, std::function<void()> TweenRecord::*member, bool keep) {
  if (!(tween.*member)) return;
  // Taken out of the record before the call, so a callback that assigns a new one to the same
  // member does not destroy the function that is running.
  std::function<void()> callback = std::exchange(tween.*member, nullptr);
  callback();
  if (keep && tween.Alive() && !(tween.*member)) tween.*member = std::move(callback);
}

}  // namespace

// A second engine is logged but still takes over as the current world. The reserved sizes are only
// starting capacities.
TweenWorld::TweenWorld(Host& host, TweenEngine& owner) : host_(host), owner_(owner) {
  if (g_world != nullptr) Log::Operation(LogLevel::Error, "TweenEngine", "a second tween engine was created");
  g_world = this;
  independent_.reserve(256);
  pendingFree_.reserve(64);
  due_.reserve(16);
}

// The pointer is cleared only if it is still this world's, so an older engine going away leaves a
// newer one in place.
TweenWorld::~TweenWorld() {
  // No callback runs any more: the scene they would touch is gone already.
  if (g_world == this) g_world = nullptr;
}

TweenWorld* TweenWorld::Current() {
  // A world counts only while its own host is the current one.
  if (g_world == nullptr || Host::Current() != &g_world->host_) return nullptr;
  return g_world;
}

TweenRecord* TweenWorld::Find(std::uint32_t index, std::uint32_t generation) const {
  if (generation == 0 || index >= slots_.size()) return nullptr;
  TweenRecord* record = slots_[index].get();
  // The inUse test is needed as well as the generation, because FreeSlot leaves the last
  // generation in the emptied record.
  return record->inUse && record->generation == generation ? record : nullptr;
}

bool TweenWorld::IsComplete(const Tween& tween) const {
  if (tween.generation_ == 0 || tween.index_ >= slots_.size()) return false;
  const TweenRecord& record = *slots_[tween.index_];
  // While the record still holds this tween its state decides; after that the slot's history
  // answers. A handle that has dropped out of the four remembered entries reads as not complete.
  if (record.inUse && record.generation == tween.generation_) return record.state == TweenRecord::State::Completed;
  for (const auto& [generation, completed] : record.history) {
    if (generation == tween.generation_) return completed;
  }
  return false;
}

bool TweenWorld::IsPlaying(const Tween& tween) const {
  const TweenRecord* record = Find(tween);
  if (record == nullptr || !record->Alive()) return false;
  // Climbs through the owning sequences, since a pause on any of them stops this tween. A tween
  // still counting down its delay counts as playing.
  while (true) {
    if (record->paused) return false;
    if (!record->nested) return true;
    record = Find(record->parent, record->parentGeneration);
    if (record == nullptr || !record->Alive()) return false;
  }
}

TweenRecord& TweenWorld::NewRecord() {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    // Slots are reused oldest first, which keeps the history of a recently freed one readable for
    // longer.
    index = freeSlots_.front();
    freeSlots_.pop_front();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    // Records are allocated one by one, so references to them stay valid when slots_ grows during
    // a callback.
    slots_.push_back(std::make_unique<TweenRecord>());
    slots_.back()->index = index;
  }
  TweenRecord& record = *slots_[index];
  record.inUse = true;
  record.generation = NextGeneration();
  // Every record starts out on its own; Add marks it nested later, and the next update drops this
  // entry.
  independent_.push_back({index, record.generation});
  return record;
}

Tween TweenWorld::CreateTween(std::unique_ptr<TweenDriver> driver, float duration) {
  TweenRecord& record = NewRecord();
  record.driver = std::move(driver);
  // Negative, NaN and infinite durations all become 0, which Step plays as one loop per update.
  record.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
  return Tween(record.index, record.generation);
}

Sequence TweenWorld::CreateSequence() {
  TweenRecord& record = NewRecord();
  record.isSequence = true;
  // Replaces the default ease so that the children run at the sequence's own clock unless an ease
  // is chosen.
  record.ease = Ease::Linear;
  return Sequence(record.index, record.generation);
}

// --- Frame update -----------------------------------------------------------------------------

void TweenWorld::Update(double scaledDelta, double realDelta) {
  // Counted before anything runs, so a wait begun during this update carries the same number and
  // ResumeWaiters can tell it apart.
  ++updates_;
  {
    Scope scope(*this);
    // Tweens created during the pass are appended and wait for the next update.
    const std::size_t count = independent_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Copied, because a callback that creates a tween may reallocate independent_.
      const Entry entry = independent_[i];
      TweenRecord& tween = *slots_[entry.index];
      if (tween.generation != entry.generation || !tween.Alive() || tween.nested) continue;
      // Tested before the pause, so a paused tween whose linked object is gone is still killed.
      if (LinkGone(tween)) {
        KillRecord(tween);
        continue;
      }
      if (tween.paused) continue;
      Step(tween, tween.ignoreTimeScale ? realDelta : scaledDelta);
    }
  }
  // Entries are removed only after the pass, as erasing during it would shift the indices being
  // walked.
  std::erase_if(independent_, [this](const Entry& entry) {
    const TweenRecord& tween = *slots_[entry.index];
    return tween.generation != entry.generation || !tween.Alive() || tween.nested;
  });
  // Runs last, so a tween that ended in this update resumes its waiters in the same update.
  ResumeWaiters();
}

// A tween without a link is never gone in this sense.
bool TweenWorld::LinkGone(const TweenRecord& tween) const { return tween.linked && Object::Find(tween.link) == nullptr; }

void TweenWorld::Step(TweenRecord& tween, double delta) {
  if (tween.state == TweenRecord::State::Waiting) {
    // With a delay of 0.5, 0.4 already counted and a delta of 0.25, the sum is 0.65 and 0.15 of
    // this update is played. The leftover must be taken before delayElapsed is set back to the
    // delay.
    tween.delayElapsed += delta;
    if (tween.delayElapsed < tween.delay) return;
    // What is left of this update after the delay is played at once.
    delta = tween.delayElapsed - tween.delay;
    tween.delayElapsed = tween.delay;
    Begin(tween);
    if (!tween.Alive()) return;
  }
  const double length = tween.duration;
  // Such a loop always shows its end. With 3 loops it takes three updates to complete, calling
  // onUpdate in each.
  if (length <= kZeroLength) {
    tween.position = length;
    DriveAt(tween, tween.loop, length, 0);
    if (!tween.Alive()) return;
    Invoke(tween, &TweenRecord::onUpdate, true);
    if (!tween.Alive()) return;
    if (OnLastLoop(tween)) {
      Complete(tween);
    } else {
      ++tween.loop;
      tween.position = 0;
      PrepareLoop(tween);
    }
    return;
  }
  tween.position += delta;
  int loopEnds = 0;
  // With length 1, 3 loops, position 0.9 and a delta of 1.3, the position becomes 2.2: the ends of
  // loops 0 and 1 are played and loop 2 is left at 0.2. onUpdate still runs once, after the last
  // write.
  while (tween.position >= length) {
    if (OnLastLoop(tween)) {
      tween.position = length;
      DriveAt(tween, tween.loop, length, 0);
      if (!tween.Alive()) return;
      Invoke(tween, &TweenRecord::onUpdate, true);
      if (tween.Alive()) Complete(tween);
      return;
    }
    if (++loopEnds > kMostLoopEndsPerUpdate) {
      // The loop counter stays where it is, so the loops folded away here are not counted as
      // played.
      tween.position = std::fmod(tween.position, length);
      break;
    }
    // The end of this loop is played, then the leftover time goes on into the next one.
    DriveAt(tween, tween.loop, length, 0);
    if (!tween.Alive()) return;
    tween.position -= length;
    ++tween.loop;
    PrepareLoop(tween);
  }
  DriveAt(tween, tween.loop, tween.position, 0);
  if (!tween.Alive()) return;
  Invoke(tween, &TweenRecord::onUpdate, true);
}

void TweenWorld::Begin(TweenRecord& tween) {
  // Set before Start, which reads the start value and may run user code; that code then sees a
  // running tween, and the Alive() test below catches a kill.
  tween.state = TweenRecord::State::Running;
  tween.loop = 0;
  tween.position = 0;
  if (tween.driver) tween.driver->Start();
  if (tween.Alive()) PrepareLoop(tween);
}

// Value tweens need nothing between loops, as their driver keeps its start. A sequence is wound to
// the end its next loop leaves from: the full duration for a reversed loop, 0 otherwise.
void TweenWorld::PrepareLoop(TweenRecord& tween) {
  if (!tween.isSequence) return;
  if (Backwards(tween, tween.loop)) {
    tween.timelinePosition = tween.duration;
    tween.freshPass = false;
  } else {
    ResetPass(tween);
  }
}

void TweenWorld::ResetPass(TweenRecord& sequence) {
  sequence.timelinePosition = 0;
  sequence.freshPass = true;
  // Children are rewound but stay Running, so their drivers are not started again and later passes
  // reuse the first start values. Clearing passDone lets onComplete run again in the new pass.
  for (SequenceItem& item : sequence.items) {
    TweenRecord* child = Find(item.index, item.generation);
    if (child == nullptr) continue;
    child->passDone = false;
    child->position = 0;
    child->loop = 0;
    if (child->isSequence) ResetPass(*child);
  }
}

void TweenWorld::DriveAt(TweenRecord& tween, int loop, double position, int passes) {
  const double length = tween.duration;
  float fraction = length > kZeroLength ? static_cast<float>(std::clamp(position / length, 0.0, 1.0)) : 1.0f;
  // Mirrored before easing, so a reversed loop retraces the same curve: a quarter of the way in,
  // it shows the value for 0.75.
  if (Backwards(tween, loop)) fraction = 1 - fraction;
  const float eased = Evaluate(tween.ease, fraction);
  // Whole changes from the owner's passes plus the tween's own loops. An incremental child of 3
  // loops, in pass 2 and its loop 1, gets 2 * 3 + 1 = 7.
  const int cycles = passes * NetCycles(tween) + (tween.loopType == LoopType::Incremental ? loop : 0);
  if (!tween.isSequence) {
    if (tween.driver) tween.driver->Write(cycles, eased);
    return;
  }
  // The sequence's ease maps its own clock onto the timeline of its children. Linear keeps the
  // clock itself: a round trip through a float fraction would move items off their exact times.
  double to = length * static_cast<double>(eased);
  if (tween.ease == Ease::Linear) {
    // On a timeline of length 3, position 1 of a reversed loop lands on 2.
    to = std::clamp(Backwards(tween, loop) ? length - position : position, 0.0, length);
  } else if (eased == 1) {
    // The exact length is used at the end so that items placed there are reached. Other eased
    // values are not clamped and may lie outside the timeline.
    to = length;
  }
  DriveChildren(tween, to, cycles);
}

void TweenWorld::DriveChildren(TweenRecord& sequence, double to, int passes) {
  const double from = sequence.timelinePosition;
  const bool fresh = sequence.freshPass;
  // Both are stored before any child runs; the old values are kept in locals, as they decide which
  // items were crossed.
  sequence.timelinePosition = to;
  sequence.freshPass = false;
  // Items are not added once a sequence runs, so the list stays put while callbacks run.
  std::vector<SequenceItem>& items = sequence.items;
  if (fresh || to >= from) {
    // In start order, so a tween that takes over a value from an earlier one reads its end.
    for (SequenceItem& item : items) {
      // The list is ordered by start, so nothing after this item is due either.
      if (item.start > to) break;
      if (item.generation == 0) {
        // A callback at 1.0 runs when going from 0.9 to 1.0 but not again from 1.0 to 1.1. In a
        // fresh pass one placed exactly at the start counts too.
        const bool reached = fresh ? item.start >= from : item.start > from;
        if (reached && item.callback) {
          item.callback();
          if (!sequence.Alive()) return;
        }
        continue;
      }
      TweenRecord* child = Find(item.index, item.generation);
      if (child == nullptr || !child->Alive()) continue;
      // A child that ended earlier in this pass is left alone; writing its end again would fight
      // with a later tween of the same value.
      if (!fresh && child->passDone && item.end <= from) continue;
      DriveChild(*child, to - item.start, passes);
      if (!sequence.Alive()) return;
    }
    return;
  }
  // Backwards (a Yoyo loop, or an ease that turns back): latest first, so the earliest tween of a
  // value has the last word.
  for (std::size_t i = items.size(); i-- > 0;) {
    SequenceItem& item = items[i];
    // Going back from 2 to 1, a callback at 1 runs and one at 2 does not. A tween that ends
    // exactly at 1 is still driven, to show its end.
    if (item.start >= from || item.end < to) continue;
    if (item.generation == 0) {
      if (item.callback) {
        item.callback();
        if (!sequence.Alive()) return;
      }
      continue;
    }
    TweenRecord* child = Find(item.index, item.generation);
    // A child that never started has written nothing, so there is nothing to take back.
    if (child == nullptr || !child->Alive() || child->state == TweenRecord::State::Waiting) continue;
    DriveChild(*child, to - item.start, passes);
    if (!sequence.Alive()) return;
  }
}

void TweenWorld::DriveChild(TweenRecord& child, double local, int passes) {
  if (LinkGone(child)) {
    KillRecord(child);
    return;
  }
  if (local < child.delay) {
    // Back before its start: it shows its start values again.
    if (child.state == TweenRecord::State::Running) {
      // Only a child that has started is put back; one still waiting must not write before its
      // start value is read.
      child.loop = 0;
      child.position = 0;
      DriveAt(child, 0, 0, passes);
    }
    return;
  }
  if (child.state == TweenRecord::State::Waiting) {
    Begin(child);
    if (!child.Alive()) return;
  }
  const int loops = child.FiniteLoops();
  const double length = child.duration;
  const double total = length * loops;
  // A delay of 0.5 and 3 loops of length 1 at local time 2.75 give 2.25 played, so loop 2 at
  // position 0.25. From 3.5 on it stays at the end of loop 2.
  const double played = std::min(local - child.delay, total);
  const bool atEnd = played >= total;
  int loop = loops - 1;
  double position = length;
  // A child of no length keeps the defaults above, the end of its last loop, which also avoids
  // dividing by zero.
  if (!atEnd && length > kZeroLength) {
    loop = std::min(static_cast<int>(played / length), loops - 1);
    position = played - loop * length;
  }
  if (child.isSequence) {
    // A nested sequence plays the ends of the loops it passes, so their callbacks run.
    while (child.loop < loop) {
      DriveAt(child, child.loop, length, passes);
      if (!child.Alive()) return;
      ++child.loop;
      PrepareLoop(child);
    }
  }
  child.loop = loop;
  child.position = position;
  DriveAt(child, loop, position, passes);
  if (!child.Alive()) return;
  Invoke(child, &TweenRecord::onUpdate, true);
  // passDone limits onComplete to once per pass. The callback is kept, unlike in Complete, because
  // the sequence may play the child again.
  if (atEnd && !child.passDone && child.Alive()) {
    child.passDone = true;
    Invoke(child, &TweenRecord::onComplete, true);
  }
}

// --- Ends -------------------------------------------------------------------------------------

void TweenWorld::CompleteNow(TweenRecord& tween) {
  // The rest of the delay is skipped, but the tween still begins properly so that its start value
  // is read.
  if (tween.state == TweenRecord::State::Waiting) {
    tween.delayElapsed = tween.delay;
    Begin(tween);
    if (!tween.Alive()) return;
  }
  while (true) {
    tween.position = tween.duration;
    DriveAt(tween, tween.loop, tween.duration, 0);
    if (!tween.Alive()) return;
    // A tween without end stops at the end of its current loop. Others play the end of every
    // remaining loop, so a sequence's callbacks still run.
    if (tween.LoopsForever() || OnLastLoop(tween)) break;
    ++tween.loop;
    PrepareLoop(tween);
  }
  Complete(tween);
}

void TweenWorld::Complete(TweenRecord& tween) {
  // The state changes before the callbacks, so a Kill from inside onComplete finds a tween that is
  // no longer alive and does nothing. onKill follows on completion as well.
  SetTreeState(tween, TweenRecord::State::Completed);
  Invoke(tween, &TweenRecord::onComplete, false);
  RunKillCallbacks(tween);
  ScheduleFree(tween);
}

void TweenWorld::KillRecord(TweenRecord& tween) {
  // Keeps a second kill from running the ends again or queueing the record twice.
  if (!tween.Alive()) return;
  SetTreeState(tween, TweenRecord::State::Killed);
  RunKillCallbacks(tween);
  ScheduleFree(tween);
}

void TweenWorld::SetTreeState(TweenRecord& tween, TweenRecord::State state) {
  for (SequenceItem& item : tween.items) {
    TweenRecord* child = Find(item.index, item.generation);
    // Children that ended earlier keep their own state, so one killed alone does not turn into a
    // completed one.
    if (child != nullptr && child->Alive()) SetTreeState(*child, state);
  }
  tween.state = state;
}

void TweenWorld::RunKillCallbacks(TweenRecord& tween) {
  for (SequenceItem& item : tween.items) {
    // Children come before their sequence. One killed earlier may be visited again, but Invoke has
    // already taken its onKill out.
    if (TweenRecord* child = Find(item.index, item.generation)) RunKillCallbacks(*child);
  }
  Invoke(tween, &TweenRecord::onKill, false);
}

void TweenWorld::ScheduleFree(TweenRecord& tween) {
  for (SequenceItem& item : tween.items) {
    if (TweenRecord* child = Find(item.index, item.generation)) ScheduleFree(*child);
  }
  // Queued rather than freed at once, because callers up the stack still hold references and read
  // Alive() on return.
  pendingFree_.push_back({tween.index, tween.generation});
}

void TweenWorld::FreePending() {
  while (!pendingFree_.empty()) {
    // Taken off the queue before freeing, since destructors run by FreeSlot may call back in and
    // queue more.
    const Entry entry = pendingFree_.back();
    pendingFree_.pop_back();
    TweenRecord& tween = *slots_[entry.index];
    if (tween.generation == entry.generation) FreeSlot(tween);
  }
}

void TweenWorld::FreeSlot(TweenRecord& tween) {
  // A child killed shortly before its sequence can be queued twice; the second entry stops here.
  if (!tween.inUse) return;
  // What the tween owns dies after the record is reset: a captured object's destructor may call
  // back into the engine and must find a consistent table.
  std::unique_ptr<TweenDriver> driver = std::move(tween.driver);
  std::vector<SequenceItem> items = std::move(tween.items);
  std::function<void()> onComplete = std::move(tween.onComplete);
  std::function<void()> onUpdate = std::move(tween.onUpdate);
  std::function<void()> onKill = std::move(tween.onKill);

  // Shifts the entries back by one and drops the oldest, so a tween's result is readable until
  // four later occupants of the slot have been freed.
  std::move_backward(tween.history.begin(), tween.history.end() - 1, tween.history.end());
  tween.history[0] = {tween.generation, tween.state == TweenRecord::State::Completed};
  const std::uint32_t index = tween.index;
  const auto history = tween.history;
  const std::uint32_t generation = tween.generation;
  tween = TweenRecord{};
  tween.index = index;
  // The old generation stays in the free slot until NewRecord replaces it.
  tween.generation = generation;
  tween.history = history;
  freeSlots_.push_back(index);
}

void TweenWorld::Kill(const Tween& handle, bool complete) {
  TweenRecord* tween = Find(handle);
  if (tween == nullptr || !tween->Alive()) return;
  Scope scope(*this);
  // A nested tween's position belongs to its sequence, so completing it alone falls back to a
  // plain kill.
  if (complete && tween->nested) {
    Log::Operation(LogLevel::Warning, "Tween::Kill",
                   "a tween inside a sequence cannot complete on its own; it is killed instead");
  }
  if (complete && !tween->nested) {
    CompleteNow(*tween);
  } else {
    KillRecord(*tween);
  }
}

int TweenWorld::ActiveCount() const {
  int count = 0;
  for (const Entry& entry : independent_) {
    const TweenRecord& tween = *slots_[entry.index];
    // The list may hold ended or nested entries until the next update, so they are filtered here.
    // A sequence counts as one, whatever it contains.
    if (tween.generation == entry.generation && tween.Alive() && !tween.nested) ++count;
  }
  return count;
}

void TweenWorld::KillAll() {
  Scope scope(*this);
  // The count is fixed up front, so tweens created by the kill callbacks survive.
  const std::size_t count = independent_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = independent_[i];
    TweenRecord& tween = *slots_[entry.index];
    if (tween.generation == entry.generation && tween.Alive() && !tween.nested) KillRecord(tween);
  }
}

// --- Sequences --------------------------------------------------------------------------------

void TweenWorld::Add(const Tween& sequenceHandle, const Tween& tweenHandle, Placement placement, float atSeconds,
                     const char* operation) {
  TweenRecord* sequence = Find(sequenceHandle);
  if (sequence == nullptr || !sequence->Alive() || !sequence->isSequence) {
    Log::Operation(LogLevel::Warning, operation, "the sequence is not alive; the tween stays on its own");
    return;
  }
  // Refusing a nested sequence also keeps two sequences from ending up inside each other.
  if (sequence->nested || sequence->state != TweenRecord::State::Waiting) {
    Log::Operation(LogLevel::Warning, operation,
                   "the sequence has started or sits in another sequence; the tween stays on its own");
    return;
  }
  TweenRecord* tween = Find(tweenHandle);
  if (tween == nullptr || !tween->Alive()) {
    Log::Operation(LogLevel::Warning, operation, "the tween is not alive");
    return;
  }
  if (tween == sequence || tween->nested || tween->state != TweenRecord::State::Waiting || tween->delayElapsed > 0) {
    Log::Operation(LogLevel::Warning, operation,
                   "the tween has started already or belongs to a sequence; it stays where it is");
    return;
  }
  if (tween->LoopsForever()) {
    Log::Operation(LogLevel::Warning, operation, "a tween inside a sequence cannot loop without end; it plays once");
    tween->loops = 1;
  }
  // A delay of 0.5 and 2 loops of 1 second span 2.5. Placed at 1 in a sequence of length 3, the
  // tween ends at 3.5 and stretches the sequence to that.
  const double span = tween->delay + tween->duration * tween->FiniteLoops();
  double start = sequence->duration;
  if (placement == Placement::At) {
    start = std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0.0;
  } else if (placement == Placement::WithLast) {
    start = sequence->lastStart;
  }
  sequence->lastStart = start;
  sequence->duration = std::max(sequence->duration, start + span);
  SequenceItem item;
  item.start = start;
  item.end = start + span;
  item.index = tween->index;
  item.generation = tween->generation;
  auto& items = sequence->items;
  // Finds the place after items with the same start, which keeps insertion order among equals;
  // DriveChildren relies on this order.
  const auto at = std::upper_bound(items.begin(), items.end(), start,
                                   [](double value, const SequenceItem& other) { return value < other.start; });
  items.insert(at, std::move(item));
  tween->nested = true;
  // From here on the sequence decides when it plays; DriveChild does not look at this flag.
  tween->paused = false;
  tween->parent = sequence->index;
  tween->parentGeneration = sequence->generation;
}

void TweenWorld::AddInterval(const Tween& sequenceHandle, float seconds) {
  TweenRecord* sequence = Find(sequenceHandle);
  if (sequence == nullptr || !sequence->Alive() || !sequence->isSequence) return;
  if (sequence->nested || sequence->state != TweenRecord::State::Waiting) {
    Log::Operation(LogLevel::Warning, "Sequence::AppendInterval", "the sequence has started or sits in another sequence");
    return;
  }
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::Operation(LogLevel::Warning, "Sequence::AppendInterval", "an interval cannot be negative");
    return;
  }
  // Adds no item, only length, so the next appended tween starts later. lastStart is untouched, so
  // a join still lines up with the last tween.
  sequence->duration += seconds;
}

void TweenWorld::AddCallback(const Tween& sequenceHandle, std::function<void()> callback) {
  TweenRecord* sequence = Find(sequenceHandle);
  if (sequence == nullptr || !sequence->Alive() || !sequence->isSequence) return;
  if (sequence->nested || sequence->state != TweenRecord::State::Waiting) {
    Log::Operation(LogLevel::Warning, "Sequence::AppendCallback", "the sequence has started or sits in another sequence");
    return;
  }
  SequenceItem item;
  // Sits at the current end and takes no time, so a tween appended next starts at the same moment
  // but comes after it in the list.
  item.start = sequence->duration;
  item.end = sequence->duration;
  item.callback = std::move(callback);
  auto& items = sequence->items;
  const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double value, const SequenceItem& other) { return value < other.start; });
  items.insert(at, std::move(item));
}

// --- Waits ------------------------------------------------------------------------------------

std::uint64_t TweenWorld::AddWaiter(const Tween& tween, std::coroutine_handle<> handle) {
  const std::uint64_t ticket = g_nextTicket++;
  waiters_.push_back({ticket, tween.index_, tween.generation_, handle, updates_});
  return ticket;
}

void TweenWorld::RemoveWaiter(std::uint64_t ticket) {
  // A ticket whose waiter was already resumed matches nothing, and the call has no effect.
  std::erase_if(waiters_, [ticket](const Waiter& waiter) { return waiter.ticket == ticket; });
}

void TweenWorld::ResumeWaiters() {
  if (waiters_.empty()) return;
  due_.clear();
  for (const Waiter& waiter : waiters_) {
    // A wait begun after update 7 is stored with 7 and is first looked at in update 8.
    if (waiter.awaitedAt >= updates_) continue;  // awaited during this update: the next one decides
    const TweenRecord* tween = Find(waiter.index, waiter.generation);
    if (tween == nullptr || !tween->Alive()) due_.push_back(waiter.ticket);
  }
  // A resumed coroutine may drop others that are due as well; each is looked up again first.
  for (const std::uint64_t ticket : due_) {
    const auto it = std::find_if(waiters_.begin(), waiters_.end(),
                                 [ticket](const Waiter& waiter) { return waiter.ticket == ticket; });
    if (it == waiters_.end()) continue;
    const std::coroutine_handle<> handle = it->handle;
    // Removed before resuming, with the handle copied out, because the coroutine may wait again
    // and change waiters_.
    waiters_.erase(it);
    handle.resume();
  }
}

}  // namespace Engine::Tweening::detail
