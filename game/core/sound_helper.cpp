/*
 * Forwards a node's activation and destruction to the sound manager as undelayed, non-looping
 * effects that may overlap others of their type.
 */
#include "game/core/sound_helper.h"

#include "game/core/sound_manager.h"

namespace Fenra {

void SoundHelper::OnEnable() {
  if (!playOnEnable) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySFX(onEnableSound, false, 0, 0, false);
}

void SoundHelper::OnDestroy() {
  if (!playOnDestroy) return;
  if (SoundManager* manager = SoundManager::Instance()) manager->PlaySFX(onDestroySound, false, 0, 0, false);
}

}  // namespace Fenra
