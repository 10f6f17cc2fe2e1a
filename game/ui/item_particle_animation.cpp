/*
 * Flies copies of an icon from a start to a target and reports each icon once. Play packs its
 * arguments into a Plan for Fly, a static coroutine that reaches its component only through a weak
 * handle. Fly places the icons in a burst, launches them one after another on tweened paths and
 * then polls until none is flying. A Ledger shared with the moves' callbacks keeps the two sides
 * from reporting the same icon twice. At the end Fly leaves the manager's list and hands the
 * flight object to DestroyLater.
 */
#include "game/ui/item_particle_animation.h"

#include "engine/awaiters.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/ui/item_particle_animation_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Fenra {
namespace {

constexpr double kBurstHoldMs = 100;
constexpr double kLandingPollMs = 10;
constexpr double kDestroyDelaySeconds = 0.1;
constexpr int kPathResolution = 10;

// Seconds as whole milliseconds (the flight's waits are counted that way).
long WholeMilliseconds(float seconds) { return seconds > 0 ? std::lround(static_cast<double>(seconds) * 1000.0) : 0; }

// The icon while it still exists and is not already on its way out.
Engine::Node* LiveIcon(const Engine::WeakRef<Engine::Node>& icon) {
  // A node whose destruction was requested may still resolve through its handle, so the flag is
  // tested too.
  Engine::Node* node = icon.Get();
  return node != nullptr && !node->DestroyRequested() ? node : nullptr;
}

}  // namespace

// Which icons have been reported. Shared by the run and the completion callbacks of the icons'
// moves, because either may outlive the other: a move can complete after the run was dropped,
// and the run keeps checking icons whose moves are gone.
struct ItemParticleAnimation::Ledger {
  Ledger(int count, std::function<void()> callback)
      : reported(static_cast<std::size_t>(count), false), onCompleteOneObject(std::move(callback)) {}

  // The icon is marked before the callback runs, so a callback that leads back here for the same
  // index does nothing.
  void Report(std::size_t index) {
    if (index >= reported.size() || reported[index]) return;
    reported[index] = true;
    if (onCompleteOneObject) onCompleteOneObject();
  }

  std::vector<bool> reported;
  std::function<void()> onCompleteOneObject;
};

Engine::Vector2 ItemParticleAnimation::RandomInsideUnitCircle() {
  Engine::RandomSource& random = Engine::RandomSource::Current();
  const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // The square root spreads the points evenly over the area, not bunched at the centre.
  const float radius = std::sqrt(static_cast<float>(random.Value()));
  // A random value of 0.25 gives radius 0.5, so a quarter of the points fall in the inner disc
  // that holds a quarter of the area.
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// A count of 0 or less skips the loop, but the first and the last callback still come.
void ItemParticleAnimation::ReportWithoutFlight(int particleCount, const Callbacks& callbacks) {
  if (callbacks.onSpawnFirstParticle) callbacks.onSpawnFirstParticle();
  for (int i = 0; i < particleCount; ++i) {
    if (callbacks.onCompleteOneObject) callbacks.onCompleteOneObject();
  }
  if (callbacks.onComplete) callbacks.onComplete();
}

// Not a coroutine itself: it reads the positions and turns the raw pointers into weak handles
// during the call, before Fly can suspend.
Engine::Task<void> ItemParticleAnimation::Play(NodePrefab iconTemplate, Engine::UI::RectTransform* startPosition,
                                               Engine::UI::RectTransform* finishPosition, int particleCount,
                                               Callbacks callbacks, float animationSpeed, float spawnRadiusMultiplier,
                                               float perCoinSpawnDelay, float startDelay) {
  Plan plan;
  plan.iconTemplate = std::move(iconTemplate);
  plan.start = startPosition;
  plan.finish = finishPosition;
  if (startPosition != nullptr) plan.startFallback = startPosition->Position();
  if (finishPosition != nullptr) plan.finishFallback = finishPosition->Position();
  // The count later sizes vectors through a cast to an unsigned type, where -1 would become a huge
  // number.
  plan.particleCount = std::max(particleCount, 0);
  plan.callbacks = std::move(callbacks);
  plan.animationSpeed = animationSpeed;
  plan.spawnRadiusMultiplier = spawnRadiusMultiplier;
  plan.perCoinSpawnDelay = perCoinSpawnDelay;
  plan.startDelay = startDelay;
  return Fly(Engine::WeakRef<ItemParticleAnimation>(this), std::move(plan));
}

// Static and with its parameters by value, because the run can outlive the component: the
// coroutine frame keeps the copies, whereas a this pointer would dangle.
Engine::Task<void> ItemParticleAnimation::Fly(Engine::WeakRef<ItemParticleAnimation> self, Plan plan) {
  if (ItemParticleAnimation* flight = self.Get()) flight->spawnedObjects.clear();
  const bool canFly = static_cast<bool>(plan.start) && static_cast<bool>(plan.finish);

  // Both branches go on to the end step, so a flight that never flew also leaves the list and has
  // its object removed.
  if (!canFly) {
    Engine::Log::Operation(Engine::LogLevel::Warning, "ItemParticleAnimation",
                           "the flight has no start or no target; its icons are reported without flying");
    ReportWithoutFlight(plan.particleCount, plan.callbacks);
  } else {
    const long startDelayMs = WholeMilliseconds(plan.startDelay);
    // A delay below half a millisecond rounds to 0, and the run then does not suspend here.
    if (startDelayMs > 0) co_await Engine::DelayMs(static_cast<double>(startDelayMs));

    const Engine::Vector3 start = plan.start ? plan.start->Position() : plan.startFallback;
    const Engine::Vector3 finish = plan.finish ? plan.finish->Position() : plan.finishFallback;
    const float diagonal = std::sqrt(Engine::UI::Canvas::kReferenceWidth * Engine::UI::Canvas::kReferenceWidth +
                                     Engine::UI::Canvas::kReferenceHeight * Engine::UI::Canvas::kReferenceHeight);
    // The distance as a fraction of the screen diagonal. At half a diagonal the rate is 0.5: a
    // speed of 0.5 gives a flight of 1 second, and a radius multiplier of 2 gives a burst radius
    // of 1 unit.
    const float rate = Engine::Vector3::Distance(start, finish) / diagonal;
    // A speed of 0 or less would never arrive; such a flight lands at once.
    const float flightTime = plan.animationSpeed > 0 ? rate / plan.animationSpeed : 0.0f;
    const float spread = rate * plan.spawnRadiusMultiplier;

    if (plan.callbacks.onSpawnFirstParticle) plan.callbacks.onSpawnFirstParticle();

    auto ledger = std::make_shared<Ledger>(plan.particleCount, plan.callbacks.onCompleteOneObject);
    std::vector<Engine::WeakRef<Engine::Node>> icons;
    icons.reserve(static_cast<std::size_t>(plan.particleCount));
    if (plan.particleCount > 0 && !plan.iconTemplate) {
      Engine::Log::Operation(Engine::LogLevel::Error, "ItemParticleAnimation",
                             "the sample has no icon template; its icons are reported without flying");
    }
    // Each pass adds an entry, null when there is no template, no flight or no copy. This keeps
    // index i the same for icons, moves and the ledger, and the launch loop reports the null
    // entries.
    for (int i = 0; i < plan.particleCount; ++i) {
      Engine::Node* icon = nullptr;
      ItemParticleAnimation* flight = self.Get();
      if (flight != nullptr && plan.iconTemplate) icon = plan.iconTemplate(flight->GetNode());
      if (icon != nullptr) {
        const Engine::Vector2 offset = RandomInsideUnitCircle();
        Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(icon);
        rect->SetPosition(start + Engine::Vector3(offset.x, offset.y, 0) * spread);
        rect->SetEulerAngles(Engine::Vector3{});
      }
      icons.emplace_back(icon);
      if (flight != nullptr) flight->spawnedObjects.emplace_back(icon);
    }

    co_await Engine::DelayMs(kBurstHoldMs);

    // Icons that never launch keep a default tween here. It is not consulted, because the launch
    // loop has already reported them and the polling loop skips reported icons.
    std::vector<Engine::Tweening::Tween> moves(icons.size());
    const long spacingMs = WholeMilliseconds(plan.perCoinSpawnDelay);
    for (std::size_t i = 0; i < icons.size(); ++i) {
      Engine::Node* icon = LiveIcon(icons[i]);
      if (icon == nullptr) {
        ledger->Report(i);  // gone before its launch
      } else {
        const Engine::WeakRef<Engine::UI::RectTransform> rect(Engine::UI::RectTransform::Of(icon));
        // The tween keeps both lambdas beyond this pass, so they hold the transform weakly; once
        // it is gone, read gives zero and write does nothing.
        auto read = [rect] {
          const Engine::UI::RectTransform* r = rect.Get();
          return r != nullptr ? r->Position() : Engine::Vector3{};
        };
        auto write = [rect](Engine::Vector3 position) {
          if (Engine::UI::RectTransform* r = rect.Get()) r->SetPosition(position);
        };
        // From S (0, 0) to F (400, 800) the path bends through (400, 400): across to the target's
        // column first, then on up to the target.
        std::vector<Engine::Vector3> waypoints{Engine::Vector3(finish.x, (start.y + finish.y) / 2, 0), finish};
        const Engine::WeakRef<Engine::Node> iconRef(icon);
        auto landed = [ledger, i, iconRef] {
          ledger->Report(i);
          // Looked up after the report, since the callback run by Report may itself have destroyed
          // the icon.
          if (Engine::Node* node = iconRef.Get()) Engine::Destroy(node);
        };
        Engine::Tweening::Tween move =
            Engine::Tweening::Path(read, write, std::move(waypoints), flightTime, kPathResolution);
        move.SetEase(Engine::Tweening::Ease::Linear).SetLink(icon).OnComplete(landed);
        moves[i] = move;
      }
      // The wait also follows a missing icon, so the others keep their launch times: with 50 ms
      // spacing, icon 3 starts about 150 ms after icon 0 even if icon 1 is gone.
      if (spacingMs > 0) co_await Engine::DelayMs(static_cast<double>(spacingMs));
    }

    // Wait for the last landing. An icon that is gone, or whose move no longer runs, will not
    // land any more: it is reported now, so that nobody waits for it and its share is not lost.
    for (;;) {
      bool flying = false;
      for (std::size_t i = 0; i < icons.size(); ++i) {
        if (ledger->reported[i]) continue;
        Engine::Node* icon = LiveIcon(icons[i]);
        if (icon != nullptr && moves[i].IsActive()) {
          flying = true;
          continue;
        }
        ledger->Report(i);
        // A move that stopped short leaves its icon standing, so it is removed here in place of
        // the landed callback.
        if (icon != nullptr) Engine::Destroy(icon);
      }
      if (!flying) break;
      co_await Engine::DelayMs(kLandingPollMs);
    }
    co_await Engine::DelayMs(kLandingPollMs);

    if (plan.callbacks.onComplete) plan.callbacks.onComplete();
  }

  // The end step: off the manager's list at once (PlayingAnimation may turn false), the object a
  // little later.
  if (ItemParticleAnimationManager* manager = ItemParticleAnimationManager::Instance()) {
    manager->RemoveAnimationSample(self);
  }
  // The delayed removal is a task of its own, so this run and whoever awaits it end without the
  // extra wait.
  if (ItemParticleAnimation* flight = self.Get()) {
    flight->StartTask(DestroyLater(Engine::WeakRef<Engine::Node>(flight->GetNode())));
  }
}

Engine::Task<void> ItemParticleAnimation::DestroyLater(Engine::WeakRef<Engine::Node> node) {
  co_await Engine::WaitSeconds(kDestroyDelaySeconds);
  // The node may have gone during the delay, for example with its parent.
  if (Engine::Node* target = node.Get()) Engine::Destroy(target);
}

}  // namespace Fenra
