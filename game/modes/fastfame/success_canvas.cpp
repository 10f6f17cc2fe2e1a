/*
 * Turns the stats of a finished run into its outcome. Points and ShowedContinue both read the
 * record through StatCount, and CompleteShow uses them to settle the streak, pick the reaction and
 * start the result sequence. StartShow resets the points panel before the base show, so old points
 * are not on view while the screen appears.
 */
#include "game/modes/fastfame/success_canvas.h"

#include "game/ads/my_ad_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/modes/complete_animation.h"
#include "game/modes/popularity_result.h"
#include "game/modes/success_popularity_module.h"
#include "game/util/guard.h"
#include "game/util/saturating.h"

namespace Fenra::GameMode::FastFame {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Condition = CompleteAnimation::Condition;

constexpr std::string_view kOperation = "FastFame.SuccessCanvas.CompleteShow";

// A win raises the streak by one, a loss ends it.
void SettleStreak(bool won) {
  // A streak of 4 becomes 5 on a win and 0 on a loss; the saturating add keeps the largest int
  // from wrapping round.
  PrefsHelper::SetFastFameLevel(won ? Saturating::Add(PrefsHelper::FastFameLevel(), 1) : 0);
}

}  // namespace

std::optional<int> SuccessCanvas::StatCount(std::string_view statName) const {
  if (levelData == nullptr || !levelData->completeStats) return std::nullopt;
  for (const auto& stat : *levelData->completeStats) {
    // The first stat with the name wins; null entries and stats without a name are passed over.
    if (stat != nullptr && stat->statName && *stat->statName == statName) return stat->count;
  }
  return std::nullopt;
}

int SuccessCanvas::Points() const { return StatCount("Point").value_or(0); }

bool SuccessCanvas::ShowedContinue() const { return StatCount("ShowContinue").value_or(0) == 1; }

Engine::Task<void> SuccessCanvas::StartShow() {
  if (SuccessPopularityModule* module = popularityModule.Get()) {
    module->Initialize();
  } else {
    Fenra::Guard::Fail("FastFame.SuccessCanvas.StartShow", "the points panel is missing");
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  Engine::Task<void> shown = Fenra::GameMode::SuccessCanvas::StartShow();
  co_await shown;
  MyAdManager::ShowBanner();
}

void SuccessCanvas::CompleteShow() {
  Fenra::GameMode::SuccessCanvas::CompleteShow();
  // A missing stat and a stored 0 both give 0 points, so only this test of the optional tells them
  // apart in the log.
  if (!StatCount("Point")) Fenra::Guard::Warn(kOperation, "the record has no Point stat; the run counts as lost");
  const int points = Points();
  const bool won = points != 0;
  // The record and its score are stored by now: the streak settles at once, also for a result
  // left before its sequence ends.
  SettleStreak(won);
  // A win outranks the continue offer: Point 40 with ShowContinue 1 gives WIN, Point 0 with
  // ShowContinue 1 gives MULTIPLE_STREAK, and Point 0 with no ShowContinue gives LOOSE.
  const Condition condition = won ? Condition::WIN : ShowedContinue() ? Condition::MULTIPLE_STREAK : Condition::LOOSE;
  StartTask(Fenra::GameMode::RunPopularityResult(this, ShowWork(), popularityModule,
                                                 ::Enums::GameMode::GameMode::FastFame, condition, points,
                                                 std::string(kOperation)));
}

void SuccessCanvas::OnClickNext() { Fenra::GameMode::SuccessCanvas::OnClickNext(); }

void SuccessCanvas::OnClickMainMenu() { Fenra::GameMode::SuccessCanvas::OnClickMainMenu(); }

}  // namespace Fenra::GameMode::FastFame
