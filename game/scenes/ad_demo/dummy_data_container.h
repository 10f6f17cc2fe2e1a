#pragma once

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// Where a game would keep the player's ad choices; the demo writes them and nothing reads them.
class DummyDataContainer {
 public:
  // Whether the player has bought ad removal.
  static inline bool IsRemoveAdsActive = false;
  // The pause between interstitials, in seconds.
  static inline int InterstitialShowInterval = 20;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
