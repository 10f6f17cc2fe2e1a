#pragma once

#include "game/data/enums.h"

#include <string_view>

// How the demo writes values in its log lines and its popup.
namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// "True" or "False".
constexpr std::string_view BoolText(bool value) { return value ? "True" : "False"; }

// The result's member name, for example "Rewarded" or "Cancelled".
constexpr std::string_view ResultName(RewardedAdResult result) {
  switch (result) {
    case RewardedAdResult::NotInitialized: return "NotInitialized";
    case RewardedAdResult::NotLoaded: return "NotLoaded";
    case RewardedAdResult::Rewarded: return "Rewarded";
    case RewardedAdResult::Cancelled: return "Cancelled";
    case RewardedAdResult::FailedToDisplay: return "FailedToDisplay";
    case RewardedAdResult::FailedToLoad: return "FailedToLoad";
  }
  return "Unknown";
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
