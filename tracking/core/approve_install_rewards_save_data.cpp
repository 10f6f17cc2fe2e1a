/*
 * Converts the saved reward bookkeeping to and from a JSON object, with the same two field names
 * in both directions.
 */
#include "tracking/core/approve_install_rewards_save_data.h"

#include "tracking/core/json_fields.h"

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

void to_json(nlohmann::ordered_json& json, const ApproveInstallRewardsSaveData& value) {
  // Starts from an empty object, so nothing json held before is saved along.
  json = nlohmann::ordered_json::object();
  JsonFields::Write(json, "ShouldCheckRewardsForInstalls", value.ShouldCheckRewardsForInstalls);
  JsonFields::Write(json, "TrackedAppUnapprovedRewardInfos", value.TrackedAppUnapprovedRewardInfos);
}

void from_json(const nlohmann::ordered_json& json, ApproveInstallRewardsSaveData& value) {
  JsonFields::RequireObject(json, "ApproveInstallRewardsSaveData");
  // These keys must stay equal to those in to_json, or data saved earlier would not be found
  // again.
  JsonFields::Read(json, "ShouldCheckRewardsForInstalls", value.ShouldCheckRewardsForInstalls);
  JsonFields::Read(json, "TrackedAppUnapprovedRewardInfos", value.TrackedAppUnapprovedRewardInfos);
}

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
