/*
 * Converts the metadata record to and from JSON. The record has no fields, so reading only checks
 * the kind of value: a non-object throws type_error 302 before value is touched.
 */
#include "tracking/server/user_metadata.h"

#include <nlohmann/json.hpp>

namespace FenraStudio::FenraTrackingSystem::Server {

void to_json(nlohmann::ordered_json& json, const UserMetadata& /*value*/) { json = nlohmann::ordered_json::object(); }

void from_json(const nlohmann::ordered_json& json, UserMetadata& value) {
  if (!json.is_object()) {
    throw nlohmann::ordered_json::type_error::create(302, "the user metadata is not a JSON object", &json);
  }
  value = UserMetadata{};
}

}  // namespace FenraStudio::FenraTrackingSystem::Server
