#pragma once

namespace FenraStudio::FenraLibs::AdsManager::Core {

// The app-open ad's safe-exit flag: whatever sends the player out of the game on purpose (an ad,
// the store page, a link, a mail, the share sheet) sets it just before, so that coming back shows
// no app-open ad. The next return to the game reads and clears it.
class AppOpenAdManager {
 public:
  static inline bool IsSafeExit = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
