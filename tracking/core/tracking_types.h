#pragma once

#include <cstdint>

namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core {

// Bit flags: which of the tracker's own log lines are written.
enum class LogLevel : std::int32_t { None = 0, Debug = 1, Error = 2, All = 3 };

constexpr bool HasLogFlag(LogLevel level, LogLevel flag) {
  return (static_cast<std::int32_t>(level) & static_cast<std::int32_t>(flag)) != 0;
}

// The store an app comes from; every call of the tracker sends Android.
enum class AppPlatformType : std::int32_t { Android = 10, IOS = 20 };

// The server's answers travel as these numbers; a number outside the members is kept as it came.
enum class AppInstallTrackingRegistrationResult : std::int32_t { Failed = 0, Registered = 10, AlreadyRegistered = 20 };
enum class AppInstallRegistrationResult : std::int32_t { Failed = 0, Registered = 10, AlreadyRegistered = 20, NoData = 30 };
enum class ApproveInstallRewardsResult : std::int32_t { Failed = 0, Succeeded = 10, NoRewardToApprove = 20 };

}  // namespace FenraStudio::FenraTrackingSystem::InstallTracking::Core
