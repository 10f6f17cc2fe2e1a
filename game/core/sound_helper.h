#pragma once

#include "engine/component.h"
#include "game/core/sound_type.h"

namespace Fenra {

// Plays a configured effect when its node becomes active and, separately, when it is destroyed
// (through SoundManager::Instance(); nothing without one).
class SoundHelper final : public Engine::Component {
 public:
  SoundHelper() = default;
  SoundHelper(bool playOnEnableSound, SoundType enableSound, bool playOnDestroySound, SoundType destroySound)
      : onEnableSound(enableSound),
        playOnEnable(playOnEnableSound),
        onDestroySound(destroySound),
        playOnDestroy(playOnDestroySound) {}

  SoundType onEnableSound = SoundType::SFX_UI_Appear_Generic;
  bool playOnEnable = false;
  SoundType onDestroySound = SoundType::SFX_UI_Appear_Generic;
  bool playOnDestroy = false;

 protected:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace Fenra
