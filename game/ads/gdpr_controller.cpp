/*
 * Chooses between going on at once and putting the consent panel up. The saved flag decides first;
 * without it a panel is built, the caller's action is attached to its close event, and the panel's
 * own task takes over and later saves the flag through SavePassed.
 */
#include "game/ads/gdpr_controller.h"

#include "engine/host.h"
#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/ads/gdpr_script.h"
#include "game/ads/gdpr_script_prefab.h"
#include "game/util/guard.h"

#include <utility>

namespace FenraStudio::FenraLibs::Gdpr::Scripts {

bool GdprController::Passed() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  return prefs != nullptr && prefs->GetInt(KeyGdprControl, 0) != 0;
}

void GdprController::SavePassed() {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) return Fenra::Guard::Warn("SavePassed", "no saved preferences; the panel will ask again");
  prefs->SetInt(KeyGdprControl, 1);
  prefs->Flush();
}

void GdprController::ControlAndShowGdprPanel(std::function<void()> onContinueClicked) {
  Engine::Log::Info("ControlAndShowGdprPanel called");
  // Refers to the parameter, so it is called only before this function returns; the panel gets the
  // action moved into its listener.
  const auto goOn = [&onContinueClicked] {
    if (onContinueClicked) onContinueClicked();
  };
  if (Passed()) return goOn();
  Engine::Host* host = Engine::Host::Current();
  if (host == nullptr) {
    Fenra::Guard::Fail("ControlAndShowGdprPanel", "the panel template FenraGdpr is missing: no scene to build it in");
    return goOn();
  }
  GdprScript* panel = BuildGdprPanel(*host).script;
  // Attached before the task starts, so a panel that closes without showing still runs the action.
  if (onContinueClicked) panel->OnAcceptAndContinueClicked.AddListener(std::move(onContinueClicked));
  panel->StartTask(panel->ShowGdprPanel());
}

}  // namespace FenraStudio::FenraLibs::Gdpr::Scripts
