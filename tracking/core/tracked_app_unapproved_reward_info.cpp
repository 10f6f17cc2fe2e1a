/*
 * Stores a reward entry as a JSON object holding just its AppId, and reads it back from an object
 * only.
 */
#include "tracking/core/tracked_app_unapproved_reward_info.h"

#include "tracking/core/json_fields.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

void to_json(nlohmann::ordered_json& json, const TrackedAppUnapprovedRewardInfo& value) {
  json = nlohmann::ordered_json::object();
  JsonFields::Write(json, "AppId", value.AppId());
}

void from_json(const nlohmann::ordered_json& json, TrackedAppUnapprovedRewardInfo& value) {
  JsonFields::RequireObject(json, "TrackedAppUnapprovedRewardInfo");
  // With this seed, {} leaves the id unchanged; an AppId given as text throws before the setter
  // runs.
  std::int32_t appId = value.AppId();
  JsonFields::Read(json, "AppId", appId);
  value.AppId(appId);
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
