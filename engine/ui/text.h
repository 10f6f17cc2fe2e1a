#pragma once

#include "engine/ui/graphic.h"

#include <string>

namespace Engine::UI {

// A text label. The headless backend keeps the text; a drawing backend renders it.
class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // In reference-canvas pixels.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

 private:
  std::string text_;
  float fontSize_ = 48;
};

}  // namespace Engine::UI
