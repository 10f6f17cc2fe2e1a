#pragma once

#include "engine/component.h"

namespace Engine::UI {

// Size wishes of a node for the layout of its parent; -1 means none.
class LayoutElement final : public Component {
 public:
  float PreferredWidth() const { return preferredWidth_; }
  void SetPreferredWidth(float value) { preferredWidth_ = value; }
  float PreferredHeight() const { return preferredHeight_; }
  void SetPreferredHeight(float value) { preferredHeight_ = value; }

 private:
  float preferredWidth_ = -1;
  float preferredHeight_ = -1;
};

}  // namespace Engine::UI
