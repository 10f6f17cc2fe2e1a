#pragma once

#include "game/ads/ad_manager_settings.h"
#include "game/data/enums.h"

namespace FenraStudio::FenraLibs::AdsManager::Core {

// The ad network facade: the states and results its networks share, and the ad settings every
// network adapter reads.
class AdManager {
 public:
  // The start-up state of an ad SDK, or of one ad kind inside an adapter.
  enum class InitState { NotInitialized = 0, Initializing = 1, Initialized = 2 };
  // The load state of one ad unit inside an adapter.
  enum class LoadState { NotLoaded = 0, Loading = 1, Loaded = 2 };
  using RewardedAdResult = ::RewardedAdResult;

  // The ad settings, installed once at start-up before any adapter starts; none before that.
  static inline const AdManagerSettings* ADManagerSettings = nullptr;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
