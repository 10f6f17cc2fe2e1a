/*
 * Formats the ad library's log lines and works out the wait between load retries, in plain
 * functions that keep no state.
 */
#include "game/ads/ad_log.h"

#include <fmt/format.h>

#include <algorithm>

namespace FenraStudio::FenraLibs::AdsManager::Core::AdLog {

void Write(Engine::LogLevel level, std::string_view className, std::string_view operation, std::string_view message) {
  Engine::Log::Write(level, fmt::format("{} --> {}() --> {}", className, operation, message));
}

std::string_view StateName(AdManager::InitState state) {
  switch (state) {
    case AdManager::InitState::NotInitialized: return "NotInitialized";
    case AdManager::InitState::Initializing: return "Initializing";
    case AdManager::InitState::Initialized: return "Initialized";
  }
  return "NotInitialized";
}

// With a cap of 6, counts of 0, 3 and 9 give 1, 8 and 64 seconds, and a negative count gives 1.
// The cap must lie between 0 and 30 for the shift to fit an int.
float RetryDelaySeconds(int failures, int cap) {
  return static_cast<float>(1 << std::clamp(failures, 0, cap));
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Core::AdLog
