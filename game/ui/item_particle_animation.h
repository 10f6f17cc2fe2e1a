#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/particle_sample.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Node;
}

namespace Fenra {

// One icon flight: copies of an item's icon burst out around a start point and fly one after
// another to a target, where each one lands and goes. Lives on its own short-lived object under
// the ItemParticleAnimationManager, which creates it per flight.
//
// The run, with the default arguments the manager passes:
//   - waits startDelay (real time, whole milliseconds);
//   - reads the start S and the target F; the flight time per icon is T = (|S - F| / screen
//     diagonal) / animationSpeed seconds, and the burst radius is that same fraction times
//     spawnRadiusMultiplier;
//   - onSpawnFirstParticle, then every icon is placed at a random point of the burst disc;
//   - 100 ms later the icons start, perCoinSpawnDelay apart, each along a Catmull-Rom curve over
//     (F.x, (S.y + F.y) / 2) to F in T seconds of scaled time at constant speed; a landed icon
//     reports (onCompleteOneObject) and goes;
//   - once no icon is left (checked every 10 ms) and 10 ms more, onComplete; then the flight
//     leaves the manager's list and its object goes 0.1 s later.
//
// Every icon is reported exactly once, also when it could not fly: an icon whose copy could not
// be made, or that was destroyed (or whose move was killed) before it landed, counts as landed
// when the flight notices it is gone. Callers credit shown amounts per landed icon, so a lost
// icon must not lose its share. The flight's own object may be destroyed while it runs: the run
// goes on without it (its icons went with it and are reported) and ends normally.
//
// Callbacks run after the caller has moved on to other work; they must not hold raw pointers to
// objects that can be destroyed meanwhile (capture weak handles).
class ItemParticleAnimation : public Engine::Component {
 public:
  struct Callbacks {
    std::function<void()> onSpawnFirstParticle;
    std::function<void()> onComplete;
    std::function<void()> onCompleteOneObject;
  };

  // The icon copies of this flight, in spawn order (an entry reads null once its icon is gone).
  std::vector<Engine::WeakRef<Engine::Node>> spawnedObjects;

  // Runs the flight described above. A missing start or finish transform cannot fly: every icon
  // and the completion are reported at once (ReportWithoutFlight). The positions are read again
  // after the start delay; a transform destroyed by then keeps the position read here.
  Engine::Task<void> Play(NodePrefab iconTemplate, Engine::UI::RectTransform* startPosition,
                          Engine::UI::RectTransform* finishPosition, int particleCount, Callbacks callbacks,
                          float animationSpeed, float spawnRadiusMultiplier, float perCoinSpawnDelay, float startDelay);

  // A flight that cannot fly still reports: onSpawnFirstParticle, onCompleteOneObject once per
  // icon, then onComplete, all at once.
  static void ReportWithoutFlight(int particleCount, const Callbacks& callbacks);

  // A point drawn uniformly inside the unit disc from the game's random source.
  static Engine::Vector2 RandomInsideUnitCircle();

 private:
  struct Plan {
    NodePrefab iconTemplate;
    Engine::WeakRef<Engine::UI::RectTransform> start;
    Engine::WeakRef<Engine::UI::RectTransform> finish;
    Engine::Vector3 startFallback;
    Engine::Vector3 finishFallback;
    int particleCount = 0;
    Callbacks callbacks;
    float animationSpeed = 0;
    float spawnRadiusMultiplier = 0;
    float perCoinSpawnDelay = 0;
    float startDelay = 0;
  };
  struct Ledger;

  static Engine::Task<void> Fly(Engine::WeakRef<ItemParticleAnimation> self, Plan plan);
  static Engine::Task<void> DestroyLater(Engine::WeakRef<Engine::Node> node);
};

}  // namespace Fenra
