#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// How the records write and read their members: one key per member, under the member's name, in
// the members' order. An absent value is written as null; a null or missing key leaves the member
// as it is (absent for an optional member, its default otherwise). A key of the wrong type throws
// nlohmann's error, which JsonExtensions::FromJson turns into no record.
namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core::JsonFields {

using Json = nlohmann::ordered_json;

template <class T>
void Write(Json& json, std::string_view key, const T& value) {
  json[std::string(key)] = value;
}

template <class T>
void Write(Json& json, std::string_view key, const std::optional<T>& value) {
  if (value.has_value()) {
    json[std::string(key)] = *value;
  } else {
    json[std::string(key)] = nullptr;
  }
}

template <class T>
void Read(const Json& json, std::string_view key, T& member) {
  const auto found = json.find(std::string(key));
  if (found == json.end() || found->is_null()) return;
  found->get_to(member);
}

template <class T>
void Read(const Json& json, std::string_view key, std::optional<T>& member) {
  const auto found = json.find(std::string(key));
  if (found == json.end()) return;
  if (found->is_null()) {
    member.reset();
    return;
  }
  member = found->template get<T>();
}

// A record is read from an object only.
inline void RequireObject(const Json& json, std::string_view record) {
  if (!json.is_object()) {
    throw Json::type_error::create(302, std::string(record) + " is read from an object, not " + json.type_name(),
                                   &json);
  }
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core::JsonFields
