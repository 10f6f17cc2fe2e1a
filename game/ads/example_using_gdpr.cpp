/*
 * Two button handlers around GdprController: one asks for its panel with a callback that only
 * logs, the other deletes its saved key, doing nothing without a preferences store.
 */
#include "game/ads/example_using_gdpr.h"

#include "engine/log.h"
#include "engine/prefs_store.h"
#include "game/ads/gdpr_controller.h"

namespace FenraStudio::FenraLibs::Gdpr::Examples {

void ExampleUsingGdpr::ShowGdprPanel_Clicked() {
  Scripts::GdprController::ControlAndShowGdprPanel([] { Engine::Log::Info("Gdpr Closed, whatever you want..."); });
}

void ExampleUsingGdpr::ResetGdprSave_Clicked() {
  if (Engine::PrefsStore* prefs = Engine::PrefsStore::Current()) prefs->DeleteKey(Scripts::GdprController::KeyGdprControl);
}

}  // namespace FenraStudio::FenraLibs::Gdpr::Examples
