#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/task.h"
#include "game/ui/animation/ui_animation.h"

#include <functional>
#include <vector>

namespace Fenra::UI::Animation::AnimationGroup {
class AnimationGroup;
}

namespace Fenra::UI {

// The base of every screen, panel, popup and widget: one awaitable show and hide sequence. A show
// switches pointer input off below the element, tells listeners, activates the element, plays its
// animation groups one after another and then its animation list, and finally switches input back
// on; a hide does the same the other way round and deactivates the element at the end (input stays
// off below a hidden element until its next show completes).
//
// Whether the element is shown is nothing but its activity (IsActive); two sequences may overlap,
// and the one that ends last decides. The element refers to animation groups and animations that
// other nodes own; it owns none of them.
class UIElement : public Engine::Component {
 public:
  using AnimationGroupList = std::vector<Engine::WeakRef<Animation::AnimationGroup::AnimationGroup>>;

  // At the start of Show (not of ForceShow), at the end of Show and ForceShow, at the start of
  // Hide (not of ForceHide), at the end of Hide and ForceHide.
  std::function<void()> onStartShow;
  std::function<void()> onCompleteShow;
  std::function<void()> onStartHide;
  std::function<void()> onCompleteHide;
  bool playShowAnimationsInTurn = false;
  bool playHideAnimationsInTurn = false;
  // Whether SetActive really activates and deactivates the element's node.
  bool setActiveOnComplete = true;
  // Start Show whenever the element's node becomes active.
  bool showOnEnable = false;

  // Prefab set-up. Missing entries are skipped; so are empty lists.
  void SetShowAnimationGroups(AnimationGroupList groups) { showAnimationGroups_ = std::move(groups); }
  void SetHideAnimationGroups(AnimationGroupList groups) { hideAnimationGroups_ = std::move(groups); }
  void SetShowAnimations(Animation::UIAnimationList animations) { showAnimations_ = std::move(animations); }
  void SetHideAnimations(Animation::UIAnimationList animations) { hideAnimations_ = std::move(animations); }
  void SetForceShowAnimations(Animation::UIAnimationList animations) { forceShowAnimations_ = std::move(animations); }
  void SetForceHideAnimations(Animation::UIAnimationList animations) { forceHideAnimations_ = std::move(animations); }

  // The element's node is active in the hierarchy.
  virtual bool IsActive() const;
  // Show or Hide, or their force variants, through the virtual operations.
  virtual Engine::Task<void> ShowHide(bool status, bool force);
  // The normal show (StartShow); it has no precondition, so an active element shows again.
  virtual Engine::Task<void> Show();
  // Activates, plays the force-show list together and completes the show: no start callback, no groups.
  virtual Engine::Task<void> ForceShow();
  // The normal hide (StartHide) when the element is active; at once, touching nothing, otherwise.
  virtual Engine::Task<void> Hide();
  // Plays the force-hide list together and completes the hide: no start callback, no groups.
  virtual Engine::Task<void> ForceHide();
  virtual Engine::Task<void> StartShow();
  // Input on, then onCompleteShow. Called and never waited for: an override that has waits of its
  // own starts them as work of this component (Tasks()).
  virtual void CompleteShow();
  virtual Engine::Task<void> StartHide();
  // onCompleteHide, then SetActive(false).
  virtual void CompleteHide();
  // Activates or deactivates the element's node when setActiveOnComplete is set.
  virtual void SetActive(bool status);

 protected:
  // With showOnEnable, starts Show as work of this component.
  void OnEnable() override;

  // Every raycaster on the element's node and below it, inactive ones included, disabled or enabled.
  void SetInputEnabled(bool enabled) const;

 private:
  // Each group in list order, one pass at a time; then the list (when not empty).
  static Engine::Task<void> PlayGroupsThenAnimations(AnimationGroupList groups, Animation::UIAnimationList animations,
                                                     bool inTurn);

  AnimationGroupList showAnimationGroups_;
  AnimationGroupList hideAnimationGroups_;
  Animation::UIAnimationList showAnimations_;
  Animation::UIAnimationList hideAnimations_;
  Animation::UIAnimationList forceShowAnimations_;
  Animation::UIAnimationList forceHideAnimations_;
};

}  // namespace Fenra::UI
