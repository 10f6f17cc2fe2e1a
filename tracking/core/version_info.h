#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// The version of the recommendation list: the content of the version file on the data server and
// of its cached copy. Two records without a version count as the same version.
struct VersionInfo {
  std::optional<std::string> Version;
};

void to_json(nlohmann::ordered_json& json, const VersionInfo& value);
void from_json(const nlohmann::ordered_json& json, VersionInfo& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
