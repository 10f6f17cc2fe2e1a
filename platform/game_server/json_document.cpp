/*
 * Turns a JSON text into a flat vector of nodes and answers lookups by walking that vector. Parse
 * moves the text into the document, then Parser reads it once from left to right and appends a
 * node for each value before the nodes of its contents. A node's `next`, filled in when the value
 * closes, lets a reader step over a whole subtree in one jump, and Find, Members and the Range
 * iterator all move that way. Text is kept as offset and length: into source_ for numbers and
 * strings without escapes, into decoded_ for the others.
 */
#include "platform/game_server/json_document.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::GameServer {

// Recursive descent over the source text, appending one node per value (pre-order). Every
// routine returns false on the first fault; the partly built document is then thrown away.
class JsonDocument::Parser {
 public:
  // The three pointers look into source_'s own buffer, so source_ must already hold the text and
  // must not be moved or changed while the parser works.
  explicit Parser(JsonDocument& document)
      : document_(document),
        begin_(document.source_.data()),
        at_(begin_),
        end_(begin_ + document.source_.size()) {}

  bool Document() {
    // A UTF-8 byte order mark may lead the text.
    if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    // The root is the first value added, so it is node 0, which Root() relies on. Empty or blank
    // text fails here, as ParseValue finds no byte to start from.
    if (!ParseValue(0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // The narrowing loses nothing, because Parse refuses texts whose size does not fit below the
  // 32-bit maximum.
  std::uint32_t Offset(const char* p) const { return static_cast<std::uint32_t>(p - begin_); }

  // Appending may reallocate nodes_, so a Node reference must not be held across another Add.
  // Containers keep the index while their contents are parsed, and look the node up again
  // afterwards.
  std::uint32_t Add(Kind kind) {
    document_.nodes_.push_back(Node{kind, false, 0, 0, 0, 0});
    return static_cast<std::uint32_t>(document_.nodes_.size() - 1);
  }

  // Must run after everything inside the value has been added. For [1,[2,3],4] the nodes are 0
  // outer, 1 "1", 2 inner, 3 "2", 4 "3", 5 "4": the inner array closes with next = 5, the outer
  // one with next = 6.
  void Close(std::uint32_t index) {
    document_.nodes_[index].next = static_cast<std::uint32_t>(document_.nodes_.size());
  }

  bool ParseValue(int depth) {
    // Leading space is skipped here; space after the value is left to the caller, which has to
    // look for a comma, a closing bracket or the end anyway.
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return ParseObject(depth + 1);
      case '[':
        return ParseArray(depth + 1);
      case '"':
        return ParseString();
      case 't':
        return ParseLiteral("true", Kind::Boolean, true);
      case 'f':
        return ParseLiteral("false", Kind::Boolean, false);
      case 'n':
        return ParseLiteral("null", Kind::Null, false);
      default:
        // Any byte that cannot start a value ends up here too, and ParseNumber refuses it since it
        // is neither a minus sign nor a digit.
        return ParseNumber();
    }
  }

  bool ParseLiteral(std::string_view word, Kind kind, bool value) {
    // The length is compared first so that memcmp cannot read past the end. What follows the word
    // is not checked here: in "truex" the caller meets the x and refuses it.
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) {
      return false;
    }
    at_ += word.size();
    const std::uint32_t index = Add(kind);
    document_.nodes_[index].flag = value;
    Close(index);
    return true;
  }

  bool ParseObject(int depth) {
    // Bounds the recursion, and with it the stack used by hostile nesting. The outermost container
    // has depth 1, so 256 levels pass and the 257th is refused.
    if (depth > kMaxDepth) return false;
    ++at_;  // '{'
    const std::uint32_t index = Add(Kind::Object);
    std::uint32_t count = 0;
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
    } else {
      for (;;) {
        SkipSpace();
        // A name is stored as an ordinary string node directly before its value, so the name's
        // `next` is the index of the value. Find, Members and the iterator depend on this layout.
        if (at_ == end_ || *at_ != '"' || !ParseString()) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        if (!ParseValue(depth)) return false;
        // Counts name and value pairs, not nodes: {"a":1,"b":2} has a count of 2 and four nodes
        // inside it.
        ++count;
        SkipSpace();
        if (at_ == end_) return false;
        if (*at_ == ',') {
          ++at_;
          // Going round again demands another name, so a comma before the closing brace is
          // refused.
          continue;
        }
        if (*at_ != '}') return false;
        ++at_;
        break;
      }
    }
    document_.nodes_[index].count = count;
    Close(index);
    return true;
  }

  bool ParseArray(int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;  // '['
    const std::uint32_t index = Add(Kind::Array);
    std::uint32_t count = 0;
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
    } else {
      for (;;) {
        // After a comma this must find a value, so "[1,]" fails at the bracket.
        if (!ParseValue(depth)) return false;
        ++count;
        SkipSpace();
        if (at_ == end_) return false;
        if (*at_ == ',') {
          ++at_;
          continue;
        }
        if (*at_ != ']') return false;
        ++at_;
        break;
      }
    }
    document_.nodes_[index].count = count;
    Close(index);
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Checks the grammar and records where the number stands; converting it is left to Int64, so a
  // number of any size or precision keeps its text as written.
  bool ParseNumber() {
    const char* start = at_;
    bool integer = true;
    if (at_ != end_ && *at_ == '-') ++at_;
    if (at_ == end_) return false;
    // Nothing more is taken after a leading zero, so "012" gives the number 0 and the caller then
    // refuses the 1.
    if (*at_ == '0') {
      ++at_;
    } else if (*at_ >= '1' && *at_ <= '9') {
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    } else {
      return false;
    }
    if (at_ != end_ && *at_ == '.') {
      // A fraction or an exponent clears the flag even when the value is whole: Int64 gives none
      // for "1.0" and "1e3".
      integer = false;
      ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      integer = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !IsDigit(*at_)) return false;
      while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    const std::uint32_t index = Add(Kind::Number);
    Node& node = document_.nodes_[index];
    node.flag = integer;
    node.offset = Offset(start);
    node.length = static_cast<std::uint32_t>(at_ - start);
    Close(index);
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when they are not.
  int ReadHex4() {
    // at_ moves only when all four digits are good.
    if (end_ - at_ < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexDigit(at_[i]);
      if (digit < 0) return -1;
      value = value * 16 + digit;
    }
    at_ += 4;
    return value;
  }

  // Expects a code point that is not a surrogate, which the caller has ruled out. U+20AC takes the
  // three-byte branch and becomes E2 82 AC. U+0000 becomes one zero byte, so decoded text must be
  // handled by its length, not as a C string.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // One UTF-8 sequence starting at a byte of 0x80 or above: well formed, shortest form, no
  // surrogates, at most U+10FFFF. Advances past it.
  bool SkipUtf8Sequence() {
    // char may be signed, so bytes are compared as unsigned.
    const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(at_[i]); };
    const auto continuation = [&](std::ptrdiff_t i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    const std::ptrdiff_t left = end_ - at_;
    if (lead >= 0xC2 && lead <= 0xDF) {
      // The count of bytes left is tested before any continuation byte is read, here and in the
      // longer forms, so a sequence cut off by the end of the text is refused without reading past
      // it.
      if (left < 2 || !continuation(1)) return false;
      at_ += 2;
      return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
      if (left < 3 || !continuation(1) || !continuation(2)) return false;
      if (lead == 0xE0 && byte(1) < 0xA0) return false;  // overlong
      if (lead == 0xED && byte(1) > 0x9F) return false;  // surrogate
      at_ += 3;
      return true;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
      if (left < 4 || !continuation(1) || !continuation(2) || !continuation(3)) return false;
      if (lead == 0xF0 && byte(1) < 0x90) return false;  // overlong
      if (lead == 0xF4 && byte(1) > 0x8F) return false;  // past U+10FFFF
      at_ += 4;
      return true;
    }
    // Reached by lead bytes that can start no valid sequence: 80 to BF are continuation bytes, C0
    // and C1 could only be overlong, and F5 and above lie past U+10FFFF.
    return false;
  }

  // Printable ASCII other than the quote and the backslash: string bytes that need no attention.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
  }();

  // The first byte at or after p that is not plain (or end).
  static const char* SkipPlain(const char* p, const char* end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed "below 0x20" also catches every byte of 0x80 and above.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
      // The load is unaligned because p may stand anywhere in the text; the loop condition
      // guarantees sixteen readable bytes, and the tail is left to the table.
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                           _mm_cmplt_epi8(bytes, space));
      const int mask = _mm_movemask_epi8(special);
      // Bit i of the mask stands for byte i, so the lowest set bit is the first special byte: with
      // abc" at p the result is p + 3. The zero test comes first because __builtin_ctz is
      // undefined for 0.
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p != end && kPlain[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }

  // Leaves at_ past the closing quote on success. The bytes already checked are not scanned again
  // when a backslash turns up: ParseEscapedString copies them from start and goes on at the
  // backslash.
  bool ParseString() {
    ++at_;  // '"'
    const char* start = at_;
    // Fast path: plain text up to the closing quote is used where it stands.
    while (at_ != end_) {
      at_ = SkipPlain(at_, end_);
      if (at_ == end_) break;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        const std::uint32_t index = Add(Kind::String);
        Node& node = document_.nodes_[index];
        // The flag stays false, so TextOf reads this string from source_; the range leaves out
        // both quotes.
        node.offset = Offset(start);
        node.length = static_cast<std::uint32_t>(at_ - start);
        Close(index);
        ++at_;
        return true;
      }
      if (c == '\\') break;
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++at_;
      } else if (!SkipUtf8Sequence()) {
        return false;
      }
    }
    // The loop ends either at the end of the text, which means the closing quote never came, or on
    // a backslash.
    if (at_ == end_) return false;
    return ParseEscapedString(start);
  }

  // The rest of a string that holds escapes, decoded into the document's second buffer (decoded
  // text is never longer than its source, so reserving the source's size spares regrowth).
  bool ParseEscapedString(const char* start) {
    std::string& out = document_.decoded_;
    // Decoded strings lie one after another in this buffer with nothing between them. An offset
    // stays valid when the buffer grows, where a pointer would not.
    const auto offset = static_cast<std::uint32_t>(out.size());
    out.append(start, static_cast<std::size_t>(at_ - start));
    while (at_ != end_) {
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        const std::uint32_t index = Add(Kind::String);
        Node& node = document_.nodes_[index];
        node.flag = true;
        node.offset = offset;
        node.length = static_cast<std::uint32_t>(out.size() - offset);
        Close(index);
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const char* sequence = at_;
        if (!SkipUtf8Sequence()) return false;
        out.append(sequence, static_cast<std::size_t>(at_ - sequence));
        continue;
      }
      if (c != '\\') {
        // A run of plain characters is copied at once.
        const char* run = at_;
        // The byte here is known to be plain, since the quote, controls, bytes of 0x80 and above
        // and the backslash were handled before it, so each pass moves at least one byte on.
        at_ = SkipPlain(at_, end_);
        out.append(run, static_cast<std::size_t>(at_ - run));
        continue;
      }
      ++at_;
      if (at_ == end_) return false;
      const char escape = *at_++;
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          const int unit = ReadHex4();
          if (unit < 0) return false;
          auto code = static_cast<std::uint32_t>(unit);
          if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            at_ += 2;
            const int low = ReadHex4();
            // Also catches the -1 that ReadHex4 gives for bad digits.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  JsonDocument& document_;
  const char* begin_;
  // The next byte to read. It only moves forward and never passes end_; each read is preceded by a
  // check against end_.
  const char* at_;
  const char* end_;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string text) {
  // Offsets, lengths and node indices are 32 bits wide. Every value takes at least one byte of
  // text, so this one limit covers the number of nodes as well.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  JsonDocument document;
  document.source_ = std::move(text);
  document.decoded_.reserve(document.source_.size());
  // A rough guess that spares most regrowth: about one value per eight bytes.
  document.nodes_.reserve(document.source_.size() / 8 + 1);
  Parser parser(document);
  if (!parser.Document()) return std::nullopt;
  // Nodes hold offsets and indices rather than pointers, so they stay right when the document is
  // moved out to the caller. A Value does point at its document, so it should be taken from the
  // document in its final place.
  return document;
}

std::string_view JsonDocument::TextOf(const Node& node) const {
  // The kind has to be tested along with the flag: an integer number has its flag set too, but its
  // text is in source_.
  const std::string& buffer = node.kind == Kind::String && node.flag ? decoded_ : source_;
  return std::string_view(buffer).substr(node.offset, node.length);
}

JsonDocument::Kind JsonDocument::Value::GetKind() const { return document_->nodes_[index_].kind; }

// False for a value of another kind as well; a caller that must tell the two apart asks for the
// kind.
bool JsonDocument::Value::Bool() const {
  const Node& node = document_->nodes_[index_];
  return node.kind == Kind::Boolean && node.flag;
}

std::string_view JsonDocument::Value::Text() const {
  const Node& node = document_->nodes_[index_];
  if (node.kind != Kind::String && node.kind != Kind::Number) return {};
  return document_->TextOf(node);
}

std::optional<std::int64_t> JsonDocument::Value::Int64() const {
  const Node& node = document_->nodes_[index_];
  if (node.kind != Kind::Number || !node.flag) return std::nullopt;
  const std::string_view text = document_->TextOf(node);
  std::int64_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number out of range gives none instead of a clamped value: 9223372036854775807 is read,
  // 9223372036854775808 is not.
  if (error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

std::size_t JsonDocument::Value::Size() const {
  const Node& node = document_->nodes_[index_];
  return node.kind == Kind::Array || node.kind == Kind::Object ? node.count : 0;
}

std::optional<JsonDocument::Value> JsonDocument::Value::Find(std::string_view name) const {
  const Node& node = document_->nodes_[index_];
  if (node.kind != Kind::Object) return std::nullopt;
  // The last member of the name wins, as with nlohmann::json.
  std::optional<Value> found;
  // In {"a":[1,2],"b":3} the object is node 0, "a" is 1 and its array is 2. The array's next is 5,
  // so the walk reaches "b" without touching the items. Names are compared after decoding, so one
  // written with escapes matches its plain form.
  std::uint32_t key = index_ + 1;
  for (std::uint32_t i = 0; i < node.count; ++i) {
    const std::uint32_t value = document_->nodes_[key].next;
    if (document_->TextOf(document_->nodes_[key]) == name) found = Value(document_, value);
    key = document_->nodes_[value].next;
  }
  return found;
}

JsonDocument::Range JsonDocument::Value::Items() const {
  const Node& node = document_->nodes_[index_];
  // For an empty container index_ + 1 may belong to another value or lie past the last node. That
  // does no harm, because with a count of 0 begin() equals end() and the index is not used.
  if (node.kind == Kind::Array) return Range(document_, index_ + 1, node.count, false);
  if (node.kind == Kind::Object) return Range(document_, index_ + 1, node.count, true);
  return {};
}

// Keeps every member when a name repeats, unlike Find, which gives only the last. The names are
// views into the document's buffers.
std::vector<JsonDocument::Member> JsonDocument::Value::Members() const {
  std::vector<Member> members;
  const Node& node = document_->nodes_[index_];
  if (node.kind != Kind::Object) return members;
  members.reserve(node.count);
  std::uint32_t key = index_ + 1;
  for (std::uint32_t i = 0; i < node.count; ++i) {
    const std::uint32_t value = document_->nodes_[key].next;
    members.push_back(Member{document_->TextOf(document_->nodes_[key]), Value(document_, value)});
    key = document_->nodes_[value].next;
  }
  return members;
}

// When walking an object, index_ stands on a member's name and the value is one step further.
JsonDocument::Value JsonDocument::Range::Iterator::operator*() const {
  return Value(document_, members_ ? document_->nodes_[index_].next : index_);
}

JsonDocument::Range::Iterator& JsonDocument::Range::Iterator::operator++() {
  const std::uint32_t value = members_ ? document_->nodes_[index_].next : index_;
  // Steps over the value with all its contents, to the next item or the next name. After the last
  // one the index may be past the container, so the end is told by left_ reaching 0, the only
  // field that equality compares.
  index_ = document_->nodes_[value].next;
  --left_;
  return *this;
}

}  // namespace Platform::GameServer
