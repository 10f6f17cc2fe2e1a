/*
 * Upper-cases UTF-8 text through ICU: decoded to UTF-16, mapped by the locale's rules and encoded
 * back, so the byte length may change.
 */
#include "game/util/culture_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace Fenra::Text {

std::string UpperCase(std::string_view utf8, std::string_view culture) {
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  const std::string name(culture);
  text.toUpper(icu::Locale(name.c_str()));
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace Fenra::Text
