#pragma once

#include "tracking/core/app_comparable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// One app to recommend, as the data server's list gives it and as the cached copy keeps it with
// its local paths and reward key. A text the list leaves out is absent.
class RecommendedApp final : public IAppComparable {
 public:
  std::int32_t AppId() const override { return appId_; }
  void AppId(std::int32_t value) override { appId_ = value; }

  // The name shown to the player.
  std::optional<std::string> AppDisplayName;
  // The icon's file name under the data server's image folder.
  std::optional<std::string> AppIconUrl;
  // The full path of the cached icon.
  std::optional<std::string> AppIconLocalPath;
  // The promotion video's file name under the data server's video folder.
  std::optional<std::string> AppPromotionVideoUrl;
  // The full path of the cached video; absent when it was not cached.
  std::optional<std::string> AppPromotionVideoLocalPath;
  // Carried in the list and in the cache; nothing reads it.
  std::optional<std::string> TrackerUrl;
  // The remote-configuration key of the reward for installing this app.
  std::optional<std::string> RemoteConfigParameter;

 private:
  std::int32_t appId_ = 0;
};

void to_json(nlohmann::ordered_json& json, const RecommendedApp& value);
void from_json(const nlohmann::ordered_json& json, RecommendedApp& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
