#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/ui/rect_transform.h"
#include "game/data/enums.h"
#include "game/ui/particle_sample.h"
#include "engine/singleton_behaviour.h"

#include <functional>
#include <memory>
#include <vector>

namespace Fenra {

class ItemParticleAnimation;
class ItemModule;

// Starts the item icon flights: small copies of a wallet item's icon that burst out where a
// reward is shown and fly to the item's counter (see ItemParticleAnimation for one flight).
// Created with the main scene and kept for the whole run; the first one is the instance, and a
// later one, logged as a warning, destroys its own node.
//
// Each flight runs as work of this manager (its task scope): a caller that stops waiting does
// not stop the flight, and nothing of a flight resumes once the manager is gone.
class ItemParticleAnimationManager
    : public SingletonBehaviour<ItemParticleAnimationManager, SingleInstanceRule::FirstWins> {
 public:
  static ItemParticleAnimationManager* Instance() { return instance; }

  // The running flights, from their start until their end step.
  std::vector<Engine::WeakRef<ItemParticleAnimation>> animations;
  // Builds the object of one flight under the manager. The manager gives the built object an
  // ItemParticleAnimation when the prefab did not; without a prefab it makes a plain one.
  NodePrefab animationSample;
  // One per item type; the first sample of a type is the one used.
  std::vector<Fenra::ParticleSample> particleSamples;
  // The target of last resort.
  Engine::WeakRef<Engine::UI::RectTransform> defaultFinishPosition;

  // Flies particleCount icons of the item from startPosition to a target and completes when the
  // last one has landed (onCompleteOneObject runs per landed icon, onComplete once at the end).
  //
  // The target: finishPosition when given; else the icon of the nearest active wallet counter
  // (ItemModule) of the item, where hints fly to the Coin counter; else the sample's
  // endPositionReference; else defaultFinishPosition.
  //
  // Nothing is lost when nothing can fly: without a sample of the type ("Particle sample not
  // found." is logged), without a start or without any target, the callbacks still run, at once
  // and in their usual order (onSpawnFirstParticle, onCompleteOneObject per icon, onComplete),
  // no icon or sound plays, and the task completes at once. Callers credit amounts per landed
  // icon and must not lose them to a missing piece of scene data.
  //
  // Callbacks may run after the caller has gone; capture weak handles, not raw pointers.
  Engine::Task<void> PlayAnimation(ItemType type, Engine::UI::RectTransform* startPosition,
                                   Engine::UI::RectTransform* finishPosition, int particleCount,
                                   std::function<void()> onSpawnFirstParticle = {},
                                   std::function<void()> onComplete = {},
                                   std::function<void()> onCompleteOneObject = {}, float animationSpeed = 0.6f,
                                   float spawnRadiusMultiplier = 80, float perCoinSpawnDelay = 0.05f,
                                   float startDelay = 0);

  // True while any flight is registered.
  bool PlayingAnimation() const { return !animations.empty(); }
  // The fallback target of the item's sample; nothing without a sample of the type.
  void SetEndPositionReference(ItemType type, Engine::UI::RectTransform* reference);
  // The icon template of the item's sample (empty without one).
  NodePrefab ParticleSample(ItemType type) const;
  // Takes a flight off the list of running flights.
  void RemoveAnimationSample(const Engine::WeakRef<ItemParticleAnimation>& animation);

  // The wallet counters that flights may land on register themselves while they are enabled (a
  // counter's item and icon are read when a flight looks for its target). The register is kept for
  // the run, not per manager, so a counter enabled before the manager exists is found too.
  static void RegisterFlightTarget(ItemModule* counter);
  static void UnregisterFlightTarget(const ItemModule* counter);

  // Where a flight of the item would land when no target is given (null when nowhere); see
  // PlayAnimation.
  Engine::UI::RectTransform* FindTarget(ItemType type, const Engine::UI::RectTransform& startPosition) const;

 protected:
  void OnDuplicateAwake() override;

 private:
  const Fenra::ParticleSample* FindSample(ItemType type) const;
  Fenra::ParticleSample* FindSample(ItemType type);
  ItemParticleAnimation* CreateFlight();

  struct Completion;
  static Engine::Task<void> RunFlight(Engine::Task<void> flying, bool playEndSound, SoundType endSound,
                                      std::shared_ptr<Completion> completion);
  static Engine::Task<void> AwaitFlight(std::shared_ptr<Completion> completion);
};

}  // namespace Fenra
