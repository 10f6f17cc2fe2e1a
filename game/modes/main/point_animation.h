#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine::UI {
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Fenra::UI {
class UIElement;
}

namespace Fenra::GameMode::Main {

class DoublePointModule;

// The points of a pick flying to the score: gained points hop from where they were earned to
// endPosition; lost points slide, in red, from wrongTextStartPosition to wrongTextEndPosition. The
// flight only shows the amount; the caller changes the score.
class PointAnimation : public Engine::Component {
 public:
  // Scene references (prefab set-up).
  Engine::WeakRef<Fenra::UI::UIElement> pointTextElement;
  Engine::WeakRef<Engine::UI::Text> pointTextObject;
  Engine::WeakRef<Engine::UI::RectTransform> endPosition;
  Engine::WeakRef<Engine::UI::RectTransform> wrongTextStartPosition;
  Engine::WeakRef<Engine::UI::RectTransform> wrongTextEndPosition;
  Engine::WeakRef<Engine::UI::RectTransform> destroyPosition;
  Engine::WeakRef<DoublePointModule> doublePointModule;
  Engine::WeakRef<Engine::UI::ParticleEmitter> correctParticle;
  Engine::WeakRef<Engine::UI::ParticleEmitter> wrongParticle;

  // The flight of `point` from startPosition (world point). With isDouble and a gain, one pending
  // double-point use is spent (the count never goes below 0), a counter mark flies to the text and
  // the text then reads twice the amount. A loss never spends a use.
  Engine::Task<void> PlayAnimation(int point, Engine::Vector3 startPosition, bool isDouble);

 protected:
  // Hides the text at once.
  void OnEnable() override;
};

}  // namespace Fenra::GameMode::Main
