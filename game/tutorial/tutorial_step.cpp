/*
 * Keeps a step's shown mark in the preferences store under the step's id, not in the step itself.
 */
#include "game/tutorial/tutorial_step.h"

#include "engine/log.h"
#include "engine/prefs_store.h"

namespace Fenra {

bool TutorialStep::HasShow() const {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  // Without a store the step counts as not shown.
  return prefs != nullptr && prefs->GetInt(id) != 0;
}

void TutorialStep::SetShow() const {
  Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  if (prefs == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "TutorialStep.SetShow", "there is no preferences store");
    return;
  }
  prefs->SetInt(id, 1);
}

}  // namespace Fenra
