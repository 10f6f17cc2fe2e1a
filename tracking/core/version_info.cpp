/*
 * Maps the version record to a JSON object and back; writer and reader must use the same key, or a
 * written version is not found again.
 */
#include "tracking/core/version_info.h"

#include "tracking/core/json_fields.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

void to_json(nlohmann::ordered_json& json, const VersionInfo& value) {
  json = nlohmann::ordered_json::object();
  JsonFields::Write(json, "Version", value.Version);
}

void from_json(const nlohmann::ordered_json& json, VersionInfo& value) {
  JsonFields::RequireObject(json, "VersionInfo");
  JsonFields::Read(json, "Version", value.Version);
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
