/*
 * Marks the UI hierarchy changed as graphics come and go, and computes a graphic's final opacity
 * by climbing from its node to the root.
 */
#include "engine/ui/graphic.h"

#include "engine/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

Graphic::Graphic() { RectTransform::MarkHierarchyChanged(); }

Graphic::~Graphic() { RectTransform::MarkHierarchyChanged(); }

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(GetNode()); }

float Graphic::EffectiveAlpha() const {
  float alpha = color_.a;
  for (const Node* n = GetNode(); n != nullptr; n = n->Parent()) {
    bool stop = false;
    for (const auto& c : n->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      // A disabled group neither fades the graphic nor stops the climb.
      if (group == nullptr || !group->Enabled()) continue;
      alpha *= group->Alpha();
      // The climb ends only after this node's remaining groups have multiplied in: 0.8 under a
      // stopping 0.5 gives 0.4.
      stop = stop || group->IgnoreParentGroups();
    }
    if (stop) break;
  }
  return alpha;
}

}  // namespace Engine::UI
