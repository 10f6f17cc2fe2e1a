#pragma once

#include "game/core/label_localizer.h"

namespace Fenra {

// Keeps a mesh-text label in the selected language (see LabelLocalizer). Mesh-text labels are
// the same Engine::UI::Text component as plain ones.
class MeshTextLocalizer final : public LabelLocalizer {
 public:
  MeshTextLocalizer() : LabelLocalizer("MeshTextLocalizer", {}) {}
  explicit MeshTextLocalizer(Engine::UI::Text* label, std::string authoredText = {})
      : LabelLocalizer("MeshTextLocalizer", std::move(authoredText)), textMesh(label) {}

  // The label it drives; when unset, the label on its own node.
  Engine::WeakRef<Engine::UI::Text> textMesh;

 protected:
  Engine::WeakRef<Engine::UI::Text>& Label() override { return textMesh; }
};

}  // namespace Fenra
