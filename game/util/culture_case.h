#pragma once

#include <string>
#include <string_view>

namespace Fenra::Text {

// The UTF-8 text upper-cased by the rules of the named culture ("tr", "en", ...): under "tr" the
// dotted "i" becomes "İ" (U+0130), elsewhere "I"; the dotless "ı" (U+0131) becomes "I" under every
// culture. Bytes that are not UTF-8 come out as U+FFFD.
std::string UpperCase(std::string_view utf8, std::string_view culture);

}  // namespace Fenra::Text
