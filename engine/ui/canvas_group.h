#pragma once

#include "engine/component.h"

namespace Engine::UI {

// Alpha and input switches for a whole subtree. While blocksRaycasts is false no graphic of the
// subtree can be hit. A group that ignores its parents stops the walk up the tree.
class CanvasGroup final : public Component {
 public:
  // Hit testing keeps the groups above each graphic; these tell it when they change.
  CanvasGroup();
  ~CanvasGroup() override;

  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
