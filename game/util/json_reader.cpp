/*
 * Reads JSON text step by step with a cursor, pos_, that only moves forward. Peek skips white
 * space and names the kind of the next value without consuming it; String, Value and Skip then
 * consume that value, and End checks that nothing is left. Value builds scalars directly, but for
 * an object or array it lets Skip find the end and hands that stretch to nlohmann. Errors are
 * thrown as nlohmann exceptions.
 */
#include "game/util/json_reader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace Fenra {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain char may be signed, which would make bytes from 0x80 up negative and break the range
// comparisons.
unsigned char Byte(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

// Picks the shortest form for the code point: U+00E9 becomes C3 A9, U+1F600 becomes F0 9F 98 80.
// The one caller has already rejected lone surrogates.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence (two to four bytes) at pos, or 0: no overlong
// forms, no encoded surrogates, nothing above U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
  // Offsets past the end count as a mismatch, so a sequence cut off by the end of the text is
  // reported as malformed.
  const auto in = [&text, pos](std::size_t i, unsigned lo, unsigned hi) {
    if (pos + i >= text.size()) return false;
    const unsigned b = Byte(text, pos + i);
    return b >= lo && b <= hi;
  };
  const unsigned lead = Byte(text, pos);
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  // After E0 a second byte below A0 would encode a value under U+0800, which has a shorter form.
  if (lead == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
    return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  }
  // Capping the second byte at 9F leaves out U+D800 to U+DFFF, the surrogates.
  if (lead == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (lead == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (lead >= 0xF1 && lead <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  // F4 8F BF BF is U+10FFFF, the last code point, hence the cap at 8F.
  if (lead == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

// A decimal number in the C locale whatever the process's locale; from_chars leaves the value
// alone when it is out of range, where strtod tells an overflow (infinity) from an underflow.
double ParseDouble(std::string_view token) {
  double value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec == std::errc() && end == token.data() + token.size()) return value;
  // Created on first use and kept for the life of the process.
  static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  // strtod_l needs a terminating NUL, which the token does not have.
  const std::string copy(token);
  return ::strtod_l(copy.c_str(), nullptr, c);
}

}  // namespace

JsonReader::JsonReader(std::string_view text) : text_(text) {
  // A leading byte order mark is stepped over, yet its three bytes still count in reported
  // positions.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

void JsonReader::Fail(const std::string& message) const {
  // nlohmann counts positions from 1, pos_ from 0.
  throw Json::parse_error::create(101, pos_ + 1, "syntax error: " + message, nullptr);
}

void JsonReader::SkipSpace() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++pos_;
  }
}

bool JsonReader::TryConsume(char c) {
  if (pos_ < text_.size() && text_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

void JsonReader::Expect(char c, const char* what) {
  if (!TryConsume(c)) Fail(what);
}

void JsonReader::Literal(std::string_view word) {
  // substr shortens itself at the end of the text, so a cut-off "tru" compares unequal instead of
  // being read past.
  if (text_.substr(pos_, word.size()) != word) Fail("invalid literal");
  pos_ += word.size();
}

// Judges by the first character alone and leaves pos_ on it, which the scanning methods rely on. A
// result of Boolean or Null does not yet mean the word is spelled correctly; Literal checks that.
JsonReader::Kind JsonReader::Peek() {
  SkipSpace();
  if (pos_ >= text_.size()) Fail("unexpected end of input; value expected");
  switch (text_[pos_]) {
    case '{':
      return Kind::Object;
    case '[':
      return Kind::Array;
    case '"':
      return Kind::String;
    case 't':
    case 'f':
      return Kind::Boolean;
    case 'n':
      return Kind::Null;
    default:
      if (text_[pos_] == '-' || IsDigit(text_[pos_])) return Kind::Number;
      // Fail always throws, so this path needs no return value.
      Fail("value expected");
  }
}

std::string JsonReader::String() {
  if (Peek() != Kind::String) Fail("string expected");
  std::string out;
  ScanString(&out);
  return out;
}

JsonReader::Json JsonReader::Value() {
  switch (Peek()) {
    case Kind::Null:
      Literal("null");
      return nullptr;
    case Kind::Boolean:
      if (text_[pos_] == 't') {
        Literal("true");
        return true;
      }
      Literal("false");
      return false;
    case Kind::Number:
      return ScanNumber();
    case Kind::String:
      return String();
    case Kind::Object:
    case Kind::Array:
      break;
  }
  // Peek has moved past the white space, so the stretch begins at the bracket. Skip stops right
  // after the matching one, and nlohmann sees a single complete value.
  const std::size_t start = pos_;
  Skip();
  return Json::parse(text_.substr(start, pos_ - start));
}

// Checks one whole value without building it. Open brackets are kept in a string rather than by
// recursion, so nesting depth does not use up the call stack. For [1,{"a":2}] it pushes the square
// bracket, reads 1, takes the comma, pushes the brace, scans the key, reads 2, then closes both
// brackets in the inner loop and returns.
void JsonReader::Skip() {
  // The open containers, innermost last.
  std::string open;
  while (true) {
    const Kind kind = Peek();
    if (kind == Kind::Object || kind == Kind::Array) {
      open.push_back(text_[pos_++]);
      SkipSpace();
      // An empty container is already a finished value. Otherwise an object's first key is
      // consumed here, so the next round starts at a value in either kind of container.
      if (!TryConsume(open.back() == '{' ? '}' : ']')) {
        if (open.back() == '{') ScanKey(nullptr);
        continue;
      }
      open.pop_back();
    } else if (kind == Kind::String) {
      ScanString(nullptr);
    } else if (kind == Kind::Number) {
      // The result is dropped, but a number too large for a double still throws, even in skipped
      // text.
      ScanNumber();
    } else {
      Literal(text_[pos_] == 't' ? "true" : text_[pos_] == 'f' ? "false" : "null");
    }
    // A value ended: close what it ends, or go on to the next one.
    while (true) {
      if (open.empty()) return;
      SkipSpace();
      // A comma commits to another element, so [1,] fails in Peek and {"a":1,} fails in ScanKey.
      if (TryConsume(',')) {
        if (open.back() == '{') ScanKey(nullptr);
        break;
      }
      Expect(open.back() == '{' ? '}' : ']', "',' or a closing bracket expected");
      open.pop_back();
    }
  }
}

void JsonReader::End() {
  SkipSpace();
  // As for nlohmann, a NUL byte ends the input: what follows it is not read.
  if (pos_ != text_.size() && text_[pos_] != '\0') Fail("end of input expected");
}

// Consumes the key and its colon; a null out checks the key without storing it.
void JsonReader::ScanKey(std::string* out) {
  SkipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '"') Fail("object key expected");
  ScanString(out);
  SkipSpace();
  Expect(':', "':' expected");
}

// Expects pos_ on the opening quote and leaves it after the closing one. A null out validates
// only.
void JsonReader::ScanString(std::string* out) {
  ++pos_;
  while (true) {
    const std::size_t start = pos_;
    // Runs of plain ASCII are gathered and appended in one go; quotes, escapes, control characters
    // and multi-byte sequences stop the run.
    while (pos_ < text_.size()) {
      const unsigned char c = Byte(text_, pos_);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++pos_;
    }
    if (out != nullptr) out->append(text_.data() + start, pos_ - start);
    if (pos_ >= text_.size()) Fail("unterminated string");
    const unsigned char c = Byte(text_, pos_);
    if (c == '"') {
      ++pos_;
      return;
    }
    if (c == '\\') {
      ScanEscape(out);
      continue;
    }
    if (c < 0x20) Fail("control character in a string must be escaped");
    const std::size_t length = Utf8Length(text_, pos_);
    if (length == 0) Fail("invalid UTF-8 in a string");
    if (out != nullptr) out->append(text_.data() + pos_, length);
    pos_ += length;
  }
}

unsigned JsonReader::ReadHex4() {
  if (pos_ + 4 > text_.size()) Fail("four hex digits expected after \\u");
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[pos_++];
    // Each digit shifts the earlier ones up by four bits, so 00e9 gives 0xE9.
    value <<= 4;
    if (IsDigit(c)) {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      Fail("four hex digits expected after \\u");
    }
  }
  return value;
}

void JsonReader::ScanEscape(std::string* out) {
  // Steps over the backslash that brought ScanString here.
  ++pos_;
  if (pos_ >= text_.size()) Fail("unterminated string");
  const char c = text_[pos_++];
  char plain = 0;
  switch (c) {
    case '"':
    case '\\':
    case '/':
      plain = c;
      break;
    case 'b':
      plain = '\b';
      break;
    case 'f':
      plain = '\f';
      break;
    case 'n':
      plain = '\n';
      break;
    case 'r':
      plain = '\r';
      break;
    case 't':
      plain = '\t';
      break;
    case 'u': {
      unsigned cp = ReadHex4();
      if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("a low surrogate must follow a high one");
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (text_.substr(pos_, 2) != "\\u") Fail("a high surrogate must be followed by a low one");
        pos_ += 2;
        const unsigned low = ReadHex4();
        if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate must be followed by a low one");
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      }
      if (out != nullptr) AppendUtf8(*out, cp);
      return;
    }
    default:
      Fail("invalid escape");
  }
  if (out != nullptr) out->push_back(plain);
}

JsonReader::Json JsonReader::ScanNumber() {
  const std::size_t start = pos_;
  const bool negative = TryConsume('-');
  const auto digits = [this] {
    if (pos_ >= text_.size() || !IsDigit(text_[pos_])) Fail("digit expected");
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
  };
  // A leading zero stands alone, so 01 yields 0 and leaves the 1 for whoever reads next, which
  // finds neither a comma nor a bracket.
  if (!TryConsume('0')) digits();
  bool integral = true;
  if (TryConsume('.')) {
    integral = false;
    digits();
  }
  if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    integral = false;
    // At most one sign is taken; a second one fails in digits.
    if (!TryConsume('+')) TryConsume('-');
    digits();
  }
  const std::string_view token = text_.substr(start, pos_ - start);
  const char* first = token.data();
  const char* last = token.data() + token.size();
  // Negative integers are tried as signed and the others as unsigned 64-bit, so
  // 18446744073709551615 stays exact while the next integer up falls through to double.
  if (integral && negative) {
    std::int64_t value = 0;
    if (std::from_chars(first, last, value).ec == std::errc()) return value;
  } else if (integral) {
    std::uint64_t value = 0;
    if (std::from_chars(first, last, value).ec == std::errc()) return value;
  }
  // Fractions, exponents and integers too large for 64 bits.
  const double value = ParseDouble(token);
  // 1e400 becomes infinity and is refused here, while 1e-400 underflows to zero and is accepted.
  if (!std::isfinite(value)) {
    throw Json::out_of_range::create(406, "number overflow parsing '" + std::string(token) + "'", nullptr);
  }
  return value;
}

}  // namespace Fenra
