/*
 * Converts the recommendation list to and from a JSON object with one field, through the two
 * functions that nlohmann's library finds by argument type.
 */
#include "tracking/core/app_install_tracking_apps.h"

#include "tracking/core/json_fields.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

void to_json(nlohmann::ordered_json& json, const AppInstallTrackingApps& value) {
  // Assigning a new object drops whatever json held before.
  json = nlohmann::ordered_json::object();
  JsonFields::Write(json, "RecommendedApps", value.RecommendedApps);
}

void from_json(const nlohmann::ordered_json& json, AppInstallTrackingApps& value) {
  JsonFields::RequireObject(json, "AppInstallTrackingApps");
  JsonFields::Read(json, "RecommendedApps", value.RecommendedApps);
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
