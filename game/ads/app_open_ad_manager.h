#pragma once

namespace FenraStudio::FenraLibs::AdsManager::Core {

// The app-open ad. IsSafeExit: the next return to the app is one the game itself caused (an ad,
// a store page, a link, the share sheet); the return check reads it, shows no ad and clears it.
class AppOpenAdManager {
 public:
  static inline bool IsSafeExit = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Core
