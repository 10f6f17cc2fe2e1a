#pragma once

#include "game/core/label_localizer.h"

namespace Fenra {

// Keeps a plain UI text label in the selected language (see LabelLocalizer).
class TextLocalizer final : public LabelLocalizer {
 public:
  TextLocalizer() : LabelLocalizer("TextLocalizer", {}) {}
  explicit TextLocalizer(Engine::UI::Text* label, std::string authoredText = {})
      : LabelLocalizer("TextLocalizer", std::move(authoredText)), text(label) {}

  // The label it drives; when unset, the label on its own node.
  Engine::WeakRef<Engine::UI::Text> text;

 protected:
  Engine::WeakRef<Engine::UI::Text>& Label() override { return text; }
};

}  // namespace Fenra
