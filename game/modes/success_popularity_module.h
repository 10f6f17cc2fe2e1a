#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"

namespace Engine {
class Node;
namespace UI {
class ParticleEmitter;
class Text;
}  // namespace UI
}  // namespace Engine
namespace Fenra::UI {
class UIElement;
}
namespace Fenra::UI::Animation {
class UIAnimation;
}

namespace Fenra::GameMode {

// The points panel of a result screen: the popularity total, and a count-up that moves a result's
// points into it ten at a time under a "You earned" caption, or a failed caption for none. The
// panel only shows: the screen credits the points to the wallet after the count-up.
class SuccessPopularityModule : public Engine::Component {
 public:
  // The count-up moves this many points per step; what it is given is a multiple of it.
  static constexpr int kStep = 10;
  // Real milliseconds: after the caption, twice in each step, after the last step, and the time a
  // caption stays up at the end.
  static constexpr double kCaptionDelayMs = 400;
  static constexpr double kStepDelayMs = 120;
  static constexpr double kAfterCountDelayMs = 200;
  static constexpr double kHoldMs = 1000;

  // Scene references (prefab set-up).
  Engine::WeakRef<Engine::UI::Text> text;
  Engine::WeakRef<Engine::Node> shine;
  Engine::WeakRef<Engine::UI::ParticleEmitter> starParticle;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> pointChangeAnimation;
  Engine::WeakRef<Fenra::UI::Animation::UIAnimation> plusPointChangeAnimation;
  Engine::WeakRef<Engine::UI::Text> plusPointText;
  Engine::WeakRef<Fenra::UI::UIElement> youEarnedTextElement;
  Engine::WeakRef<Fenra::UI::UIElement> plusPointElement;
  Engine::WeakRef<Fenra::UI::UIElement> failedTextElement;

  // The wallet's popularity total in the label; glow off, stars stopped, the three captions
  // hidden at once.
  void Initialize();
  // Glow on and the stars playing.
  void PlayShineAnimation();
  // The popularity sound, then: for points above 0, "+<points>" with its captions, then steps of
  // kStep from the wallet's total up (the label shows the total to be, the plus label what is
  // still to come, "0" at the end), then the captions go; for 0, the failed caption for kHoldMs.
  // A count that is not a multiple of kStep ends at the total plus the points all the same; a
  // negative one counts as 0 (logged).
  Engine::Task<void> PlayPointAnimation(int plusPoint);
};

}  // namespace Fenra::GameMode
