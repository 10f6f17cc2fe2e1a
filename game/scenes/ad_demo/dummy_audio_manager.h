#pragma once

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

// Where a game would keep its sound switch; nothing in the demo sets or reads it.
class DummyAudioManager {
 public:
  static bool IsMuted() { return isMuted_; }
  // Logs "Audio state: {value}".
  static void SetIsMuted(bool muted);

 private:
  static inline bool isMuted_ = false;
};

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
