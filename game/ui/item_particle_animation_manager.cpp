/*
 * Picks where an item's icons fly and starts one flight object per request. PlayAnimation finds
 * the item's sample and a target, creates the flight and enters it in animations. RunFlight then
 * awaits the flight as a task of the manager, while the caller gets a separate AwaitFlight task
 * that watches a shared Completion. The counters that can serve as targets sit in one list, kept
 * by RegisterFlightTarget and UnregisterFlightTarget and searched by FindTarget. A request without
 * a sample, start or target still reports its icons and returns a completed task.
 */
#include "game/ui/item_particle_animation_manager.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/core/sound_manager.h"
#include "game/ui/item_particle_animation.h"
#include "game/ui/widgets/item_module.h"

#include <algorithm>
#include <utility>

namespace Fenra {
namespace {

// The registered counters in the order they registered.
std::vector<Engine::WeakRef<ItemModule>>& FlightTargets() {
  // Built on first use and not part of a manager object, so the entries do not depend on when a
  // manager is created or destroyed.
  static std::vector<Engine::WeakRef<ItemModule>> targets;
  return targets;
}

// Hints have no counter of their own on the screens: their icons fly to the coins.
ItemType CounterTypeFor(ItemType type) {
  switch (type) {
    case ItemType::Hint_Remove:
    case ItemType::Hint_Double_Point:
    case ItemType::Hint_Extra_Move:
    case ItemType::Hint_Fifty_Fifty: return ItemType::Coin;
    default: return type;
  }
}

// Once, without loop or delay, and not while the same sound still plays.
void PlayFlightSound(SoundType sound) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(sound, false, 0, 0, true);
}

}  // namespace

// Whether a flight's run is over: set when the run ends, and also when it is dropped with the
// manager, so that a caller never waits for a run that can no longer end.
struct ItemParticleAnimationManager::Completion {
  bool done = false;
};

namespace {

// Sets the flag from its destructor, which runs when the coroutine finishes, when an exception
// leaves it and when its suspended frame is destroyed. The flag must outlive the mark.
class CompletionMark {
 public:
  explicit CompletionMark(bool& done) : done_(done) {}
  CompletionMark(const CompletionMark&) = delete;
  CompletionMark& operator=(const CompletionMark&) = delete;
  ~CompletionMark() { done_ = true; }

 private:
  bool& done_;
};

}  // namespace

void ItemParticleAnimationManager::OnDuplicateAwake() {
  Engine::Log::Operation(Engine::LogLevel::Warning, "ItemParticleAnimationManager",
                         "a second manager was created; it removes its object");
  SingletonBehaviour::OnDuplicateAwake();
}

// With two samples of one type, the earlier one in the list is used.
const Fenra::ParticleSample* ItemParticleAnimationManager::FindSample(ItemType type) const {
  const auto it = std::find_if(particleSamples.begin(), particleSamples.end(),
                               [type](const Fenra::ParticleSample& sample) { return sample.type == type; });
  return it != particleSamples.end() ? &*it : nullptr;
}

Fenra::ParticleSample* ItemParticleAnimationManager::FindSample(ItemType type) {
  const auto* found = std::as_const(*this).FindSample(type);
  // Casting the const away is valid because this overload runs on a non-const manager, whose
  // samples are not const either.
  return const_cast<Fenra::ParticleSample*>(found);
}

void ItemParticleAnimationManager::SetEndPositionReference(ItemType type, Engine::UI::RectTransform* reference) {
  // For a type without a sample the reference is dropped, not kept for a sample added later.
  if (Fenra::ParticleSample* sample = FindSample(type)) sample->endPositionReference = reference;
}

// An unknown type gives an empty prefab, so the result has to be tested before it is called.
NodePrefab ItemParticleAnimationManager::ParticleSample(ItemType type) const {
  const Fenra::ParticleSample* sample = FindSample(type);
  return sample != nullptr ? sample->iconTemplate : NodePrefab{};
}

void ItemParticleAnimationManager::RemoveAnimationSample(const Engine::WeakRef<ItemParticleAnimation>& animation) {
  const auto it = std::find(animations.begin(), animations.end(), animation);
  // A handle that is not in the list, such as that of a flight started without PlayAnimation,
  // changes nothing.
  if (it != animations.end()) animations.erase(it);
}

void ItemParticleAnimationManager::RegisterFlightTarget(ItemModule* counter) {
  auto& targets = FlightTargets();
  // Entries of counters that went without unregistering (their objects are gone) are dropped here.
  std::erase_if(targets, [](const Engine::WeakRef<ItemModule>& entry) { return entry.Get() == nullptr; });
  const Engine::WeakRef<ItemModule> ref(counter);
  // A counter that registers again keeps its earlier place, which decides ties in FindTarget.
  if (std::find(targets.begin(), targets.end(), ref) == targets.end()) targets.push_back(ref);
}

void ItemParticleAnimationManager::UnregisterFlightTarget(const ItemModule* counter) {
  const Engine::WeakRef<ItemModule> ref(counter);
  std::erase(FlightTargets(), ref);
}

Engine::UI::RectTransform* ItemParticleAnimationManager::FindTarget(
    ItemType type, const Engine::UI::RectTransform& startPosition) const {
  // The mapping serves the counter search only: for Hint_Remove the loop looks for Coin counters,
  // but the sample fallback below still looks up Hint_Remove.
  const ItemType wanted = CounterTypeFor(type);
  // The nearest enabled counter of the item; of equal distances the one enabled first.
  const Engine::Vector3 origin = startPosition.Position();
  const ItemModule* nearest = nullptr;
  float nearestDistance = 0;
  for (const Engine::WeakRef<ItemModule>& target : FlightTargets()) {
    const ItemModule* counter = target.Get();
    if (counter == nullptr || counter->type != wanted) continue;
    // Measured to the counter's own node, although the target returned is its icon.
    const float distance =
        Engine::Vector3::Distance(Engine::UI::RectTransform::Of(counter->GetNode())->Position(), origin);
    // The strict comparison keeps the earlier entry on a tie: distances 5, 3 and 3 select the
    // second counter.
    if (nearest == nullptr || distance < nearestDistance) {
      nearest = counter;
      nearestDistance = distance;
    }
  }
  // A counter without an icon has nowhere to land: the fallbacks below apply.
  if (nearest != nullptr) {
    // Only the nearest counter is asked; a farther one that has an icon is not tried.
    if (Engine::UI::RectTransform* icon = nearest->icon.Get()) return icon;
  }
  if (const Fenra::ParticleSample* sample = FindSample(type)) {
    if (Engine::UI::RectTransform* reference = sample->endPositionReference.Get()) return reference;
  }
  return defaultFinishPosition.Get();
}

ItemParticleAnimation* ItemParticleAnimationManager::CreateFlight() {
  Engine::Node* node = nullptr;
  if (animationSample) {
    node = animationSample(GetNode());
    if (node == nullptr) {
      Engine::Log::Operation(Engine::LogLevel::Error, "ItemParticleAnimationManager",
                             "the flight prefab built nothing; a plain flight object is used");
    }
  }
  // Reached without a flight prefab as well as after one that built nothing.
  if (node == nullptr) {
    node = GetNode()->AddChild("ItemParticleAnimation");
    // Over the whole of the manager's rectangle; the icons are placed in world units anyway.
    Engine::UI::RectTransform::Of(node)->StretchToParent();
  }
  auto* flight = node->GetComponent<ItemParticleAnimation>();
  // A prefab may come without the component; the plain object starts without it.
  if (flight == nullptr) flight = node->AddComponent<ItemParticleAnimation>();
  return flight;
}

// Not a coroutine: the lookups, the creation of the flight and the start of its task happen in the
// call itself, before the caller awaits anything. A finishPosition from the caller takes
// precedence over FindTarget.
Engine::Task<void> ItemParticleAnimationManager::PlayAnimation(
    ItemType type, Engine::UI::RectTransform* startPosition, Engine::UI::RectTransform* finishPosition,
    int particleCount, std::function<void()> onSpawnFirstParticle, std::function<void()> onComplete,
    std::function<void()> onCompleteOneObject, float animationSpeed, float spawnRadiusMultiplier,
    float perCoinSpawnDelay, float startDelay) {
  ItemParticleAnimation::Callbacks callbacks{std::move(onSpawnFirstParticle), std::move(onComplete),
                                             std::move(onCompleteOneObject)};
  const Fenra::ParticleSample* sample = FindSample(type);
  if (sample == nullptr) {
    Engine::Log::Error("Particle sample not found.");
    // Here and in the two exits below, the callbacks run before this method returns, so the caller
    // must be ready for them during the call.
    ItemParticleAnimation::ReportWithoutFlight(particleCount, callbacks);
    return Engine::CompletedTask();
  }
  if (startPosition == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "ItemParticleAnimationManager",
                           fmt::format("no start for the {} icons; they are reported without flying", ToString(type)));
    ItemParticleAnimation::ReportWithoutFlight(particleCount, callbacks);
    return Engine::CompletedTask();
  }
  Engine::UI::RectTransform* target = finishPosition != nullptr ? finishPosition : FindTarget(type, *startPosition);
  if (target == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ItemParticleAnimationManager",
                           fmt::format("no target for the {} icons; they are reported without flying", ToString(type)));
    ItemParticleAnimation::ReportWithoutFlight(particleCount, callbacks);
    return Engine::CompletedTask();
  }

  // The sample's values are copied: the list may change while the flight runs.
  NodePrefab iconTemplate = sample->iconTemplate;
  const bool playEndSound = sample->playSoundOnComplete;
  const SoundType endSound = sample->onCompleteSound;

  ItemParticleAnimation* flight = CreateFlight();
  // Entered before the run starts, because the end step of the run takes the entry out again.
  animations.emplace_back(flight);
  if (sample->playSoundOnStart) PlayFlightSound(sample->onStartSound);

  Engine::Task<void> flying =
      flight->Play(std::move(iconTemplate), startPosition, target, particleCount, std::move(callbacks), animationSpeed,
                   spawnRadiusMultiplier, perCoinSpawnDelay, startDelay);
  auto completion = std::make_shared<Completion>();
  // The manager drives the run and the caller only watches the completion, so a caller that drops
  // the returned task does not stop the flight.
  StartTask(RunFlight(std::move(flying), playEndSound, endSound, completion));
  return AwaitFlight(std::move(completion));
}

Engine::Task<void> ItemParticleAnimationManager::RunFlight(Engine::Task<void> flying, bool playEndSound,
                                                           SoundType endSound, std::shared_ptr<Completion> completion) {
  // The mark refers to a flag inside the completion. The shared pointer is a parameter and is
  // destroyed after this local, so the flag still exists when the mark writes it.
  const CompletionMark mark(completion->done);
  co_await flying;
  // By now the flight has called onComplete and left the list, so the end sound follows both.
  if (playEndSound) PlayFlightSound(endSound);
}

Engine::Task<void> ItemParticleAnimationManager::AwaitFlight(std::shared_ptr<Completion> completion) {
  // The lambda holds its own share of the completion, so the flag can still be read when the frame
  // of RunFlight is gone.
  auto finished = [completion] { return completion->done; };
  Engine::WaitUntil wait(finished);
  co_await wait;
}

}  // namespace Fenra
