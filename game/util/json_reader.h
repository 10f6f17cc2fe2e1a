#pragma once

#include "game/util/json_fields.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Fenra {

// A pull reader over one JSON text, for filling records straight from the text without building a
// tree first (the room replies of the game server nest JSON in JSON text, and parsing all of it as
// trees is most of a conversion's cost).
//
// It accepts exactly what nlohmann::json::parse accepts: RFC 8259 JSON with an optional UTF-8
// byte-order mark in front, strings checked as UTF-8, integers read as nlohmann reads them (a
// positive one unsigned, a negative one signed, one too large for 64 bits as a double) and a
// number too large for a double refused. Anything else throws nlohmann::json::parse_error (or
// out_of_range for such a number), so code that catches nlohmann::json::exception handles both
// readers alike. Nesting depth is not limited: skipping does not recurse.
class JsonReader {
 public:
  using Json = nlohmann::ordered_json;
  enum class Kind { Null, Boolean, Number, String, Object, Array };

  explicit JsonReader(std::string_view text);

  // The kind of the next value; throws when no value starts there.
  Kind Peek();
  // The next value, which must be a string, decoded.
  std::string String();
  // The next value as a JSON value; an object or an array is read as a tree.
  Json Value();
  // Reads past the next value, checking it.
  void Skip();
  // For the next value, which must be an object: member(key) for each member in text order; member
  // must read or skip the member's value.
  template <class F>
  void Members(F&& member);
  // For the next value, which must be an array: element() for each element; element must read or
  // skip it.
  template <class F>
  void Elements(F&& element);
  // Throws unless nothing but whitespace is left (or a NUL byte comes next, which ends the text).
  void End();

 private:
  [[noreturn]] void Fail(const std::string& message) const;
  void SkipSpace();
  bool TryConsume(char c);
  void Expect(char c, const char* what);
  void Literal(std::string_view word);
  // Reads a string at the cursor (its opening quote); appends it decoded to out unless out is null.
  void ScanString(std::string* out);
  void ScanEscape(std::string* out);
  unsigned ReadHex4();
  Json ScanNumber();
  // An object's key and its colon.
  void ScanKey(std::string* out);

  std::string_view text_;
  std::size_t pos_ = 0;
};

template <class F>
void JsonReader::Members(F&& member) {
  if (Peek() != Kind::Object) Fail("object expected");
  ++pos_;
  SkipSpace();
  if (TryConsume('}')) return;
  std::string key;
  while (true) {
    key.clear();
    ScanKey(&key);
    member(std::string_view(key));
    SkipSpace();
    if (TryConsume(',')) continue;
    Expect('}', "',' or '}' expected");
    return;
  }
}

template <class F>
void JsonReader::Elements(F&& element) {
  if (Peek() != Kind::Array) Fail("array expected");
  ++pos_;
  SkipSpace();
  if (TryConsume(']')) return;
  while (true) {
    element();
    SkipSpace();
    if (TryConsume(',')) continue;
    Expect(']', "',' or ']' expected");
    return;
  }
}

}  // namespace Fenra

namespace Fenra::JsonFields {

// Reads the next value, which the codec requires to be an object, into a record: each member whose
// key is in the list is taken by the codec's
//   static void Take(JsonReader& in, const char* key, Member& member, Form);
// (of repeated keys the last wins), other members are skipped. A field whose key is absent keeps
// its value, so read into a fresh record where the codec clears absent fields.
template <class Codec, class Record, class... FieldTypes>
void ReadFrom(JsonReader& in, Record& value, const Schema<Record, FieldTypes...>& schema) {
  if (in.Peek() != JsonReader::Kind::Object) Codec::RequireObject(in.Value(), schema.record);
  in.Members([&in, &value, &schema](std::string_view key) {
    const bool taken = std::apply(
        [&in, &value, key](const auto&... field) {
          return ((key == field.name &&
                   (Codec::Take(in, field.name, value.*(field.member), typename std::decay_t<decltype(field)>::FormTag{}),
                    true)) ||
                  ...);
        },
        schema.fields);
    if (!taken) in.Skip();
  });
}

}  // namespace Fenra::JsonFields
