#pragma once

#include "engine/math.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

// A label's text with its rich-text tags taken out: links (<link="id">...</link>) and colours
// (<color=#RRGGBB>...</color>, or #RRGGBBAA), nested as the markup writes them
// (<link="address"><color=#E54C5D>Terms of Use</color></link>).
//
// - Tag names are read without regard to case; a colour may be quoted (<color="#FF0000">).
// - A link's identifier is quoted with " or ' and ends at the quote right before '>', so it may
//   hold quotes of its own (<link="a"b"> names a"b); an unquoted one runs to the first '>'. An
//   empty identifier is malformed.
// - A closing tag closes the latest open tag of its kind. A tag that is malformed, an opening tag
//   never closed and a closing tag with nothing to close stay in the text as written.
// - Any other '<' is plain text.
//
// Spans are byte ranges [begin, end) of PlainText, in the order their opening tags appear.
class RichText {
 public:
  struct Link {
    std::string id;
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  struct ColorSpan {
    Color color;
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  static RichText Parse(std::string_view markup);

  const std::string& PlainText() const { return plainText_; }
  const std::vector<Link>& Links() const { return links_; }
  const std::vector<ColorSpan>& Colors() const { return colors_; }
  // Whether any tag was taken out.
  bool HasTags() const { return hasTags_; }

  // The innermost link or colour span holding the byte at that offset of PlainText, or none.
  std::optional<std::size_t> LinkIndexAt(std::size_t offset) const;
  std::optional<Color> ColorAt(std::size_t offset) const;

 private:
  std::string plainText_;
  std::vector<Link> links_;
  std::vector<ColorSpan> colors_;
  bool hasTags_ = false;
};

}  // namespace Engine::UI
