#include "game/ui/animation/animation_extensions.h"

#include "engine/log.h"

#include <algorithm>

namespace Fenra::Extensions::UI::Animation {

using Fenra::UI::Animation::UIAnimation;
using Fenra::UI::Animation::UIAnimationList;

Engine::Task<void> ExtensionMethods::PlayAll(const UIAnimationList& list, bool inTurn) {
  // The run works on its own copy, taken before the first suspension, so the caller's list may
  // change (or go) while it plays.
  const bool anyMissing = std::any_of(list.begin(), list.end(), [](const auto& entry) { return !entry; });
  if (anyMissing) {
    Engine::Log::Error("Animation List Containts Null");
    co_return;
  }
  UIAnimationList animations = list;

  if (inTurn) {
    for (const Engine::WeakRef<UIAnimation>& entry : animations) {
      // An animation destroyed while an earlier one played is skipped.
      UIAnimation* animation = entry.Get();
      if (animation == nullptr) continue;
      Engine::Task<void> played = animation->Play();
      co_await played;
    }
    co_return;
  }

  UIAnimation* longest = GetLongestAnimation(animations);
  if (longest != nullptr) {
    const auto it = std::find(animations.begin(), animations.end(), Engine::WeakRef<UIAnimation>(longest));
    animations.erase(it);
  }
  // Plays not waited for belong to their animation: a failure is logged there, and the run is
  // dropped if the animation is destroyed.
  for (const Engine::WeakRef<UIAnimation>& entry : animations) {
    if (UIAnimation* animation = entry.Get()) animation->StartTask(animation->Play());
  }
  if (longest == nullptr) co_return;
  Engine::Task<void> played = longest->Play();
  co_await played;
}

UIAnimation* ExtensionMethods::GetLongestAnimation(const UIAnimationList& list) {
  UIAnimation* longest = nullptr;
  float longestLength = 0;
  for (const Engine::WeakRef<UIAnimation>& entry : list) {
    UIAnimation* animation = entry.Get();
    if (animation == nullptr || !animation->IsActiveAndEnabled()) continue;
    const float length = animation->ClipLength();
    // Strictly longer: of equal lengths the earlier one stays.
    if (longest == nullptr || length > longestLength) {
      longest = animation;
      longestLength = length;
    }
  }
  return longest;
}

Engine::Task<void> ExtensionMethods::StopAll(const UIAnimationList& list) {
  for (const Engine::WeakRef<UIAnimation>& entry : list) {
    if (UIAnimation* animation = entry.Get()) animation->StartTask(animation->Stop());
  }
  return Engine::CompletedTask();
}

}  // namespace Fenra::Extensions::UI::Animation
