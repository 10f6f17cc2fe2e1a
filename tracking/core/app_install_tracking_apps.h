#pragma once

#include "tracking/core/recommended_app.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// The recommendation list: the content of the list file on the data server and of its cached copy.
struct AppInstallTrackingApps {
  std::optional<std::vector<RecommendedApp>> RecommendedApps;
};

void to_json(nlohmann::ordered_json& json, const AppInstallTrackingApps& value);
void from_json(const nlohmann::ordered_json& json, AppInstallTrackingApps& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
