#pragma once

#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

namespace Fenra::Extensions::UI::Animation {

// Plays, stops and measures lists of UI animations.
class ExtensionMethods {
 public:
  // Plays every animation of the list: one after another when inTurn is set, otherwise together,
  // waiting only for the longest. A list with a missing entry logs an error and plays nothing.
  static Engine::Task<void> PlayAll(const Fenra::UI::Animation::UIAnimationList& list, bool inTurn);
  // The longest (ClipLength) animation that is active and enabled; the earlier one wins a tie.
  static Fenra::UI::Animation::UIAnimation* GetLongestAnimation(const Fenra::UI::Animation::UIAnimationList& list);
  // Stops every animation of the list, in order; already complete when it returns.
  static Engine::Task<void> StopAll(const Fenra::UI::Animation::UIAnimationList& list);
};

}  // namespace Fenra::Extensions::UI::Animation
