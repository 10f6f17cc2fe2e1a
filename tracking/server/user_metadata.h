#pragma once

#include <nlohmann/json_fwd.hpp>

namespace FenraStudio::FenraTrackingSystem::Server {

// The player's account metadata as the library sees it: a record that reads none of the
// metadata's members.
class UserMetadata {
 public:
  bool operator==(const UserMetadata&) const = default;
};

// Written as {}; read from any JSON object (a value of another kind does not fit).
void to_json(nlohmann::ordered_json& json, const UserMetadata& value);
void from_json(const nlohmann::ordered_json& json, UserMetadata& value);

}  // namespace FenraStudio::FenraTrackingSystem::Server
