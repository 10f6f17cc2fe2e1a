#pragma once

#include "tracking/core/tracked_app_unapproved_reward_info.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// The reward bookkeeping the host app keeps and saves between runs.
struct ApproveInstallRewardsSaveData {
  // A reward check is due.
  bool ShouldCheckRewardsForInstalls = false;
  // The apps whose install rewards the server last reported and that are not yet approved;
  // absent until the server has answered once.
  std::optional<std::vector<TrackedAppUnapprovedRewardInfo>> TrackedAppUnapprovedRewardInfos;
};

void to_json(nlohmann::ordered_json& json, const ApproveInstallRewardsSaveData& value);
void from_json(const nlohmann::ordered_json& json, ApproveInstallRewardsSaveData& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
