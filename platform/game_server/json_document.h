#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::GameServer {

// A read-only JSON document (RFC 8259), parsed in one pass into a flat array of values, for
// reading the server's answers quickly. Parsing is strict (what nlohmann::json refuses, this
// refuses: bad grammar, control characters or invalid UTF-8 in strings, lone surrogates, trailing
// text; a leading UTF-8 byte order mark is skipped) and never throws. Nesting deeper than
// kMaxDepth is refused. Values are views into the document and live as long as it does.
class JsonDocument {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Number, String, Array, Object };
  static constexpr int kMaxDepth = 256;

  class Value;
  struct Member;

  // The items of an array, or the values of an object's members, in document order.
  class Range {
   public:
    class Iterator {
     public:
      Iterator(const JsonDocument* document, std::uint32_t index, std::uint32_t left, bool members)
          : document_(document), index_(index), left_(left), members_(members) {}
      Value operator*() const;
      Iterator& operator++();
      bool operator==(const Iterator& other) const { return left_ == other.left_; }

     private:
      const JsonDocument* document_;
      std::uint32_t index_;
      std::uint32_t left_;
      bool members_;
    };

    Range() = default;
    Range(const JsonDocument* document, std::uint32_t first, std::uint32_t count, bool members)
        : document_(document), first_(first), count_(count), members_(members) {}
    Iterator begin() const { return Iterator(document_, first_, count_, members_); }
    Iterator end() const { return Iterator(document_, first_, 0, members_); }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

   private:
    const JsonDocument* document_ = nullptr;
    std::uint32_t first_ = 0;
    std::uint32_t count_ = 0;
    bool members_ = false;
  };

  class Value {
   public:
    Value(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}

    Kind GetKind() const;
    bool Is(Kind kind) const { return GetKind() == kind; }
    bool Bool() const;
    // A string's decoded text, or a number's text as written; empty for other kinds.
    std::string_view Text() const;
    // A number written as an integer (no fraction, no exponent) that fits 64 bits.
    std::optional<std::int64_t> Int64() const;
    // Items of an array, members of an object; 0 otherwise.
    std::size_t Size() const;
    // The value of an object's member of that name (the last one, when a name repeats); none when
    // absent or not an object.
    std::optional<Value> Find(std::string_view name) const;
    // An array's items or an object's member values; empty for other kinds.
    Range Items() const;
    // An object's members (name and value), in document order; empty for other kinds.
    std::vector<Member> Members() const;

   private:
    const JsonDocument* document_;
    std::uint32_t index_;
  };

  struct Member {
    std::string_view name;
    Value value;
  };

  // None when the text is not one well-formed JSON value.
  static std::optional<JsonDocument> Parse(std::string text);

  Value Root() const { return Value(this, 0); }

 private:
  struct Node {
    Kind kind = Kind::Null;
    bool flag = false;         // a boolean's value; a number's "is an integer"; a string's "decoded"
    std::uint32_t count = 0;   // items or members
    std::uint32_t next = 0;    // the index past this value and everything inside it
    std::uint32_t offset = 0;  // text: in source_, or in decoded_ when the string was decoded
    std::uint32_t length = 0;
  };
  class Parser;

  JsonDocument() = default;
  std::string_view TextOf(const Node& node) const;

  std::string source_;
  std::string decoded_;
  std::vector<Node> nodes_;
};

}  // namespace Platform::GameServer
