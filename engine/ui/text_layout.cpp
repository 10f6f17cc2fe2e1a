/*
 * Breaks a label's plain text into lines, shrinks the font while they do not fit the box, and cuts
 * the lines into positioned pieces of one style. Build drives it: Wrap yields byte ranges with
 * their widths, the fitting loop wraps again at smaller sizes, and the final lines are placed from
 * the top down. PieceAt then searches the stored pieces. Offsets are bytes of the plain text
 * throughout, so line, link and colour ranges compare directly.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/rich_text.h"
#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <string_view>

namespace Engine::UI {
namespace {

struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0;
};

// Greedy breaking at spaces, paragraph by paragraph.
std::vector<Line> Wrap(std::string_view text, float boxWidth, float fontSize, const TextMetrics& metrics) {
  std::vector<Line> lines;
  const auto measure = [&](std::size_t begin, std::size_t end) {
    return metrics.Width(text.substr(begin, end - begin), fontSize);
  };
  std::size_t paragraph = 0;
  while (true) {
    const std::size_t newline = text.find('\n', paragraph);
    const std::size_t paragraphEnd = newline == std::string_view::npos ? text.size() : newline;
    std::size_t lineBegin = paragraph;
    std::size_t contentEnd = paragraph;  // after the last word placed on the line
    bool hasWord = false;
    std::size_t at = paragraph;
    while (at < paragraphEnd) {
      const std::size_t wordBegin = std::min(paragraphEnd, text.find_first_not_of(' ', at));
      if (wordBegin >= paragraphEnd) break;
      const std::size_t wordEnd = std::min(paragraphEnd, text.find(' ', wordBegin));
      // The first word of a line is accepted whatever its width, so an overlong word cannot leave
      // an empty line before it. With the headless metrics at size 10 and a box 20 wide, "aa bb"
      // measures 25 and breaks into bytes 0-2 and 3-5, each 10 wide.
      if (hasWord && measure(lineBegin, wordEnd) > boxWidth) {
        lines.push_back({lineBegin, contentEnd, measure(lineBegin, contentEnd)});
        lineBegin = wordBegin;
      }
      contentEnd = wordEnd;
      hasWord = true;
      at = wordEnd;
    }
    // Runs for an empty paragraph too, giving a line of zero width that still takes up height.
    lines.push_back({lineBegin, contentEnd, measure(lineBegin, contentEnd)});
    if (newline == std::string_view::npos) break;
    paragraph = newline + 1;
  }
  return lines;
}

void AddBoundaries(std::vector<std::size_t>& cuts, std::size_t begin, std::size_t end, std::size_t spanBegin,
                   std::size_t spanEnd) {
  if (spanBegin > begin && spanBegin < end) cuts.push_back(spanBegin);
  if (spanEnd > begin && spanEnd < end) cuts.push_back(spanEnd);
}

}  // namespace

TextLayout TextLayout::Build(const RichText& text, Vector2 boxSize, float fontSize, const TextMetrics& metrics) {
  const std::string_view plain = text.PlainText();
  float size = fontSize;
  std::vector<Line> lines = Wrap(plain, boxSize.x, size, metrics);
  for (int tries = 0; tries < kFitTries && size > kSmallestFontSize; ++tries) {
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float height = static_cast<float>(lines.size()) * metrics.LineHeight(size);
    if (widest <= boxSize.x && height <= boxSize.y) break;
    // The tighter direction decides: text 200 wide in a box 100 wide goes from size 48 to 24. The
    // breaks move with the size, so the text has to be wrapped again afterwards.
    const float share = std::min(widest > 0 ? boxSize.x / widest : 1.0f, height > 0 ? boxSize.y / height : 1.0f);
    size = std::max(kSmallestFontSize, std::min(size - 1, size * share));
    lines = Wrap(plain, boxSize.x, size, metrics);
  }

  TextLayout layout;
  layout.fontSize_ = size;
  layout.lineHeight_ = metrics.LineHeight(size);
  layout.lineCount_ = lines.size();
  // Negative when the lines are still too tall after fitting, so they stick out equally above and
  // below.
  float top = (boxSize.y - static_cast<float>(lines.size()) * layout.lineHeight_) / 2;
  std::vector<std::size_t> cuts;
  for (const Line& line : lines) {
    const float left = (boxSize.x - line.width) / 2;
    cuts.assign({line.begin, line.end});
    for (const RichText::Link& link : text.Links()) AddBoundaries(cuts, line.begin, line.end, link.begin, link.end);
    for (const RichText::ColorSpan& color : text.Colors()) {
      AddBoundaries(cuts, line.begin, line.end, color.begin, color.end);
    }
    std::sort(cuts.begin(), cuts.end());
    // Equal cuts would make zero-length pieces; an empty line collapses to one cut and yields no
    // piece.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      Piece piece;
      piece.begin = cuts[i];
      piece.end = cuts[i + 1];
      // Measured from the line's start, so kerning across the cut does not shift what follows.
      const float before = metrics.Width(plain.substr(line.begin, piece.begin - line.begin), size);
      const float through = metrics.Width(plain.substr(line.begin, piece.end - line.begin), size);
      piece.x = left + before;
      piece.top = top;
      piece.width = through - before;
      // No link or colour boundary lies inside a piece, so its first byte decides the style of the
      // whole.
      piece.link = text.LinkIndexAt(piece.begin);
      piece.color = text.ColorAt(piece.begin);
      layout.pieces_.push_back(piece);
    }
    top += layout.lineHeight_;
  }
  return layout;
}

// Neighbouring pieces share an edge, where the earlier one wins. The pointer refers into this
// layout and must not outlive it.
const TextLayout::Piece* TextLayout::PieceAt(Vector2 point) const {
  for (const Piece& piece : pieces_) {
    if (point.x >= piece.x && point.x <= piece.x + piece.width && point.y >= piece.top &&
        point.y <= piece.top + lineHeight_) {
      return &piece;
    }
  }
  return nullptr;
}

}  // namespace Engine::UI
