/*
 * Stores the static mute flag and logs it on each set, changed or not; "True" in the log means
 * muted.
 */
#include "game/scenes/ad_demo/dummy_audio_manager.h"

#include "engine/log.h"
#include "game/scenes/ad_demo/demo_texts.h"

namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts {

void DummyAudioManager::SetIsMuted(bool muted) {
  isMuted_ = muted;
  Engine::Log::Info("Audio state: {}", BoolText(muted));
}

}  // namespace FenraStudio::FenraLibs::AdsManager::Demo::Scripts
