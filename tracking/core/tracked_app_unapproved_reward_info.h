/*
 * Holds one app id behind the IAppComparable accessors and declares its JSON conversions. A
 * default-constructed record has id 0 until the setter gives it another.
 */
#pragma once

#include "tracking/core/app_comparable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// A tracked app whose install reward is due and not yet approved.
class TrackedAppUnapprovedRewardInfo final : public IAppComparable {
 public:
  TrackedAppUnapprovedRewardInfo() = default;
  explicit TrackedAppUnapprovedRewardInfo(std::int32_t appId) : appId_(appId) {}

  std::int32_t AppId() const override { return appId_; }
  void AppId(std::int32_t value) override { appId_ = value; }

 private:
  std::int32_t appId_ = 0;
};

// nlohmann finds these two by argument-dependent lookup, so they have to stay in the record's
// namespace.
void to_json(nlohmann::ordered_json& json, const TrackedAppUnapprovedRewardInfo& value);
void from_json(const nlohmann::ordered_json& json, TrackedAppUnapprovedRewardInfo& value);

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
