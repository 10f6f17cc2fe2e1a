#pragma once

#include "engine/component.h"

#include <string>

namespace Engine::UI {

// A text label. The headless backend keeps the text; a drawing backend renders it.
class Text : public Component {
 public:
  Text() = default;
  explicit Text(std::string text) : text_(std::move(text)) {}

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace Engine::UI
