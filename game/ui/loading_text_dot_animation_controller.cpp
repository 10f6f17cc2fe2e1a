/*
 * Lights one dot text after another in an endless routine, which Init starts on the single
 * instance and which waits one period between steps.
 */
#include "game/ui/loading_text_dot_animation_controller.h"

#include "engine/host.h"
#include "engine/ui/text.h"
#include "game/util/routine_manager.h"
#include "game/util/routine_manager_extensions.h"

namespace Fenra {

using FenraStudio::FenraLibs::Utilities::RoutineManager;
using FenraStudio::FenraLibs::Utilities::RoutineManagerExtensions;

void LoadingTextDotAnimationController::OnDuplicateAwake() { Engine::Destroy(this); }

void LoadingTextDotAnimationController::Init() {
  if (s_instance == nullptr) return;
  RoutineManagerExtensions::StartRoutine(s_instance->DotAnimationRoutine(), s_instance);
}

Engine::Routine LoadingTextDotAnimationController::DotAnimationRoutine() {
  std::size_t counter = 0;
  for (;;) {
    for (std::size_t i = 0; i < _loadingDotTexts.size(); ++i) {
      // A text that is gone still uses up its turn, so no dot is lit for that period.
      if (Engine::UI::Text* text = _loadingDotTexts[i].Get()) text->SetEnabled(i == counter);
    }
    // The check avoids a modulo by zero on an empty list; with three texts the counter runs 0, 1,
    // 2, 0.
    if (!_loadingDotTexts.empty()) counter = (counter + 1) % _loadingDotTexts.size();
    co_yield RoutineManager::WaitForSecondsRoutine(_loadingDotAnimationPeriod);
  }
}

}  // namespace Fenra
