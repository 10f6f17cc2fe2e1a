/*
 * Shows the result of a category question and starts its reward sequence. StartShow prepares the
 * panel, sound and banner before the base show; CompleteShow then reads the points from the level
 * record and hands them to the shared popularity sequence. The record is the only link to the
 * question screen, which left its score there.
 */
#include "game/modes/wheel/success_canvas.h"

#include "game/ads/my_ad_manager.h"
#include "game/core/sound_manager.h"
#include "game/modes/complete_animation.h"
#include "game/modes/popularity_result.h"
#include "game/modes/success_popularity_module.h"
#include "game/util/guard.h"

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

constexpr std::string_view kOperation = "ZazirAvEzi.SuccessCanvas.CompleteShow";

}  // namespace

// The first "Point" stat wins; null entries and unnamed stats are passed over.
int SuccessCanvas::Points() const {
  if (levelData == nullptr || !levelData->completeStats) return 0;
  for (const auto& stat : *levelData->completeStats) {
    if (stat != nullptr && stat->statName && *stat->statName == "Point") return stat->count;
  }
  return 0;
}

Engine::Task<void> SuccessCanvas::StartShow() {
  if (SuccessPopularityModule* module = popularityModule.Get()) {
    module->Initialize();
  } else {
    // A missing panel is only reported; the screen still shows.
    Fenra::Guard::Fail("ZazirAvEzi.SuccessCanvas.StartShow", "the points panel is missing");
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  MyAdManager::ShowBanner();
  Engine::Task<void> shown = Fenra::GameMode::SuccessCanvas::StartShow();
  co_await shown;
}

void SuccessCanvas::CompleteShow() {
  Fenra::GameMode::SuccessCanvas::CompleteShow();
  const int points = Points();
  // A right answer's 10 points give WIN; 0, which also stands for a missing record or stat, gives
  // LOOSE.
  const CompleteAnimation::Condition condition =
      points != 0 ? CompleteAnimation::Condition::WIN : CompleteAnimation::Condition::LOOSE;
  StartTask(Fenra::GameMode::RunPopularityResult(this, ShowWork(), popularityModule,
                                                 ::Enums::GameMode::GameMode::ZazirAvEzi, condition, points,
                                                 std::string(kOperation)));
}

void SuccessCanvas::OnClickNext() { Fenra::GameMode::SuccessCanvas::OnClickNext(); }

void SuccessCanvas::OnClickMainMenu() { Fenra::GameMode::SuccessCanvas::OnClickMainMenu(); }

}  // namespace Fenra::GameMode::ZazirAvEzi
