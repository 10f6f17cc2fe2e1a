#pragma once

#include "engine/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

#include <optional>
#include <string>

namespace Engine::UI {

// A text label. The headless backend keeps the text; a drawing backend renders it.
//
// The text may carry rich-text tags (RichText): links and colours. GetText is the text as set,
// tags and all; PlainText is what shows. The drawing backend sets each colour span in its colour
// and underlines the links.
class Text : public Graphic {
 public:
  Text() = default;
  explicit Text(std::string text);

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // The text without its tags.
  const std::string& PlainText() const { return rich_.HasTags() ? rich_.PlainText() : text_; }
  // The text's tags, or null when it has none.
  const RichText* Rich() const { return rich_.HasTags() ? &rich_ : nullptr; }
  // In reference-canvas pixels.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }

  // The identifier of the link under a screen point (world units), or none: the label laid out
  // in its rectangle (TextLayout) with the installed text metrics (TextMetrics::Current: the
  // window's glyphs while one draws, else the headless rule), hit on the line box of each piece
  // of a link.
  std::optional<std::string> LinkAt(Vector2 screenPoint) const;

 private:
  std::string text_;
  // Parsed only from a text that may hold tags.
  RichText rich_;
  float fontSize_ = 48;
};

}  // namespace Engine::UI
