#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Fenra::Text {

// What another player sent, fit for a label: valid UTF-8 only, no control characters, nothing
// between '<' and '>' (markup), runs of spaces made one and surrounding spaces trimmed, at most
// maxCharacters characters.
std::string PlainLabelText(std::string_view text, std::size_t maxCharacters);

}  // namespace Fenra::Text
