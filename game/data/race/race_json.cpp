/*
 * Turns loosely typed JSON values into text and 32-bit integers, or throws a type_error that names
 * the key. The Read functions look a key up in an object and pass its value to the matching Value
 * function; the Take functions draw the value from a stream and apply the same rules. An absent
 * key is handled as null, which gives empty text or 0.
 */
#include "game/data/race/race_json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace Fenra::UI::Modules::RaceJson {
namespace {

[[noreturn]] void Fail(const Json& j, const std::string& message) {
  throw nlohmann::json::type_error::create(302, message, &j);
}

// A field's value; null when it is absent.
const Json& Field(const Json& j, const char* key) {
  // Static because a reference to it is returned; one null value serves every absent key.
  static const Json kAbsent;
  const auto it = j.find(key);
  return it == j.end() ? kAbsent : *it;
}

}  // namespace

void FailField(const Json& v, const char* key, const std::string& expected) {
  Fail(v, std::string(key) + ": " + expected + ", but is " + v.type_name());
}

void RequireObject(const Json& j, const char* record) {
  // Field finds nothing in a value that is not an object, so without this check an array would
  // read as a record of defaults.
  if (!j.is_object()) Fail(j, std::string(record) + " must be an object, but is " + j.type_name());
}

void ReadTextValue(const Json& v, const char* key, std::string& out) {
  if (v.is_null()) {
    out.clear();
  } else if (v.is_string()) {
    out = v.get_ref<const std::string&>();
  } else if (v.is_number() || v.is_boolean()) {
    out = v.dump();
  } else {
    FailField(v, key, "text expected");
  }
}

void ReadJsonTextValue(const Json& v, const char* key, std::string& out) {
  if (v.is_object() || v.is_array()) {
    // Invalid UTF-8 is replaced here; dump's default handling would throw on it.
    out = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  ReadTextValue(v, key, out);
}

void ReadIntValue(const Json& v, const char* key, std::int32_t& out) {
  if (v.is_null()) {
    out = 0;
    return;
  }
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Tested first because is_number_integer also holds for unsigned values: 18446744073709551615
  // read as int64 would become -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(kMax)) Fail(v, std::string(key) + ": integer out of range");
    out = static_cast<std::int32_t>(u);
    return;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < kMin || i > kMax) Fail(v, std::string(key) + ": integer out of range");
    out = static_cast<std::int32_t>(i);
    return;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The range is checked before the cast, which is undefined for a double that does not fit. 3.0
    // reads as 3, while 3.5 is refused.
    if (!std::isfinite(d) || std::trunc(d) != d || d < kMin || d > kMax) {
      Fail(v, std::string(key) + ": integer expected");
    }
    out = static_cast<std::int32_t>(d);
    return;
  }
  if (v.is_string()) {
    const std::string_view s = v.get_ref<const std::string&>();
    std::int32_t value = 0;
    // The whole text must be one number: 12 is accepted, but 12a stops early, and a leading space
    // or plus sign is an error. Overflow sets ec; all these cases end in FailField.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) {
      out = value;
      return;
    }
  }
  FailField(v, key, "integer expected");
}

void ReadText(const Json& j, const char* key, std::string& out) { ReadTextValue(Field(j, key), key, out); }

void ReadJsonText(const Json& j, const char* key, std::string& out) { ReadJsonTextValue(Field(j, key), key, out); }

void ReadInt(const Json& j, const char* key, std::int32_t& out) { ReadIntValue(Field(j, key), key, out); }

void TakeText(JsonReader& in, const char* key, std::string& out) {
  // A string is taken as it stands, without a JSON value made of it first.
  if (in.Peek() == JsonReader::Kind::String) {
    out = in.String();
    return;
  }
  ReadTextValue(in.Value(), key, out);
}

void TakeJsonText(JsonReader& in, const char* key, std::string& out) {
  const JsonReader::Kind kind = in.Peek();
  // An object or array has to be built as a value before it can be dumped to text; a string skips
  // that step in TakeText.
  if (kind == JsonReader::Kind::Object || kind == JsonReader::Kind::Array) {
    ReadJsonTextValue(in.Value(), key, out);
    return;
  }
  TakeText(in, key, out);
}

}  // namespace Fenra::UI::Modules::RaceJson
