#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace Engine::UI {

class RectTransform;

// Base of what a UI node draws (images, text labels). A graphic that is a raycast target can be
// hit by a pointer (see EventSystem); what it draws is the backend's.
class Graphic : public Component {
 public:
  // Hit testing keeps a list of the scene's graphics; these tell it when that list changes.
  Graphic();
  ~Graphic() override;

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The rect transform of this graphic's node (added when missing).
  RectTransform* GetRectTransform() const;
  // The colour's alpha times the alphas of the canvas groups above (up to one that ignores its
  // parents).
  float EffectiveAlpha() const;

 private:
  Color color_{};
  bool raycastTarget_ = true;
};

}  // namespace Engine::UI
