#pragma once

#include "game/util/json_fields.h"
#include "game/util/json_reader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Field readers (and the codec of the race records' field lists) for the room replies of the game
// server. A field that is absent or null reads as empty text or zero; a number is accepted where
// text is expected (its JSON text) and a decimal text where an integer is expected. Anything else
// of the wrong kind throws nlohmann::json::exception, which the room conversion catches.
namespace Fenra::UI::Modules::RaceJson {

using Json = nlohmann::ordered_json;

// Throws unless j is an object.
void RequireObject(const Json& j, const char* record);
void ReadText(const Json& j, const char* key, std::string& out);
// Like ReadText, but a nested object or array is taken as its compact JSON text, for fields that
// carry JSON as text (a server may send the object itself).
void ReadJsonText(const Json& j, const char* key, std::string& out);
void ReadInt(const Json& j, const char* key, std::int32_t& out);
// The same rules for a field's value (null reading as absent).
void ReadTextValue(const Json& v, const char* key, std::string& out);
void ReadJsonTextValue(const Json& v, const char* key, std::string& out);
void ReadIntValue(const Json& v, const char* key, std::int32_t& out);
// A list of shared records: absent or null reads as empty, a null entry is skipped, and a list is
// written without its null entries.
template <class T>
void ReadList(const Json& j, const char* key, std::vector<std::shared_ptr<T>>& out);
// The same rules for the next value of a reader.
void TakeText(JsonReader& in, const char* key, std::string& out);
void TakeJsonText(JsonReader& in, const char* key, std::string& out);
template <class T>
void TakeList(JsonReader& in, const char* key, std::vector<std::shared_ptr<T>>& out);
// Throws the type error of a field whose value is of the wrong kind.
[[noreturn]] void FailField(const Json& v, const char* key, const std::string& expected);

// The rules above for the race records' field lists (game/util/json_fields.h).
struct Codec {
  static void RequireObject(const Json& j, const char* record) { RaceJson::RequireObject(j, record); }

  template <class Form>
  static Json Write(const std::string& text, Form) {
    return text;
  }
  static Json Write(std::int32_t value, JsonFields::AsValue) { return value; }
  template <class T>
  static Json Write(const std::vector<std::shared_ptr<T>>& list, JsonFields::AsValue) {
    Json out = Json::array();
    for (const auto& item : list) {
      if (item) out.push_back(*item);
    }
    return out;
  }

  static void Take(JsonReader& in, const char* key, std::string& out, JsonFields::AsValue) { TakeText(in, key, out); }
  static void Take(JsonReader& in, const char* key, std::string& out, JsonFields::AsJsonText) {
    TakeJsonText(in, key, out);
  }
  static void Take(JsonReader& in, const char* key, std::int32_t& out, JsonFields::AsValue) {
    ReadIntValue(in.Value(), key, out);
  }
  template <class T>
  static void Take(JsonReader& in, const char* key, std::vector<std::shared_ptr<T>>& out, JsonFields::AsValue) {
    TakeList(in, key, out);
  }

  static void Read(const Json& j, const char* key, std::string& out, JsonFields::AsValue) { ReadText(j, key, out); }
  static void Read(const Json& j, const char* key, std::string& out, JsonFields::AsJsonText) {
    ReadJsonText(j, key, out);
  }
  static void Read(const Json& j, const char* key, std::int32_t& out, JsonFields::AsValue) { ReadInt(j, key, out); }
  template <class T>
  static void Read(const Json& j, const char* key, std::vector<std::shared_ptr<T>>& out, JsonFields::AsValue) {
    ReadList(j, key, out);
  }
};

template <class T>
void ReadList(const Json& j, const char* key, std::vector<std::shared_ptr<T>>& out) {
  out.clear();
  const auto found = j.find(key);
  if (found == j.end() || found->is_null()) return;
  if (!found->is_array()) FailField(*found, key, "list expected");
  out.reserve(found->size());
  for (const auto& item : *found) {
    if (item.is_null()) continue;
    auto record = std::make_shared<T>();
    from_json(item, *record);
    out.push_back(std::move(record));
  }
}

// Each record is read by its ReadJson(JsonReader&, T&), found by argument-dependent lookup.
template <class T>
void TakeList(JsonReader& in, const char* key, std::vector<std::shared_ptr<T>>& out) {
  out.clear();
  const JsonReader::Kind kind = in.Peek();
  if (kind == JsonReader::Kind::Null) {
    in.Skip();
    return;
  }
  if (kind != JsonReader::Kind::Array) FailField(in.Value(), key, "list expected");
  in.Elements([&in, &out] {
    if (in.Peek() == JsonReader::Kind::Null) {
      in.Skip();
      return;
    }
    auto record = std::make_shared<T>();
    ReadJson(in, *record);
    out.push_back(std::move(record));
  });
}

}  // namespace Fenra::UI::Modules::RaceJson
