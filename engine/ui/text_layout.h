#pragma once

#include "engine/math.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Engine::UI {

class RichText;
class TextMetrics;

// Where a label's text lies in its rectangle, in reference-canvas units from the rectangle's
// top-left corner (y down), cut into pieces of one style (link and colour) on one line.
//
// The rule: lines break at explicit line feeds and, where a line would be wider than the box, at
// the spaces before the word that does not fit (the spaces at a break are dropped; a word wider
// than the box keeps a line of its own). Each line is centred across the box and the lines
// together are centred in its height. When the text does not fit the box at its font size, the
// size is made smaller (to the share that would fit, at least one unit less each time) up to
// kFitTries times, and never below kSmallestFontSize.
class TextLayout {
 public:
  static constexpr float kSmallestFontSize = 8;
  static constexpr int kFitTries = 4;

  struct Piece {
    // Bytes of the plain text.
    std::size_t begin = 0;
    std::size_t end = 0;
    float x = 0;
    float top = 0;
    float width = 0;
    // Into RichText::Links and the colour of the innermost colour span; none outside any.
    std::optional<std::size_t> link;
    std::optional<Color> color;
  };

  static TextLayout Build(const RichText& text, Vector2 boxSize, float fontSize, const TextMetrics& metrics);

  // The font size the text is set in after fitting.
  float FontSize() const { return fontSize_; }
  float LineHeight() const { return lineHeight_; }
  std::size_t LineCount() const { return lineCount_; }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  // The piece whose line box holds the point (from the top-left, y down; edges included), or null.
  const Piece* PieceAt(Vector2 point) const;

 private:
  float fontSize_ = 0;
  float lineHeight_ = 0;
  std::size_t lineCount_ = 0;
  std::vector<Piece> pieces_;
};

}  // namespace Engine::UI
