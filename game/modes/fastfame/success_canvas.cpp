#include "game/modes/fastfame/success_canvas.h"

#include "game/ads/my_ad_manager.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/complete_animation.h"
#include "game/modes/success_popularity_module.h"
#include "game/util/guard.h"
#include "game/util/saturating.h"

namespace Fenra::GameMode::FastFame {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Condition = CompleteAnimation::Condition;

constexpr std::string_view kOperation = "FastFame.SuccessCanvas.CompleteShow";

void Credit(int points) { Fenra::Extensions::Database::ExtensionMethods::Add(ItemType::PopularityPoint, points); }

// A win raises the streak by one, a loss ends it.
void SettleStreak(bool won) {
  PrefsHelper::SetFastFameLevel(won ? Saturating::Add(PrefsHelper::FastFameLevel(), 1) : 0);
}

Engine::Task<void> ShowReaction(Condition condition) {
  CompleteAnimation* reaction = CompleteAnimation::Instance();
  if (reaction == nullptr) {
    Fenra::Guard::Warn(kOperation, "no level-end reaction exists; none is shown");
    co_return;
  }
  Engine::Task<void> shown = reaction->Show(::Enums::GameMode::GameMode::FastFame, condition);
  co_await shown;
}

}  // namespace

std::optional<int> SuccessCanvas::StatCount(std::string_view statName) const {
  if (levelData == nullptr || !levelData->completeStats) return std::nullopt;
  for (const auto& stat : *levelData->completeStats) {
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
  StartTask(RunResult());
}

Engine::Task<void> SuccessCanvas::RunResult() {
  const Work work = ShowWork();
  const int points = Points();
  if (!StatCount("Point")) Fenra::Guard::Warn(kOperation, "the record has no Point stat; the run counts as lost");
  const bool won = points != 0;
  // The record and its leaderboard score are stored by now: the streak settles and the points
  // reach the wallet even when the result is left early (the main menu, the back key).
  SettleStreak(won);
  if (work.Ended()) {
    Credit(points);
    co_return;
  }
  SuccessPopularityModule* module = popularityModule.Get();
  if (won) {
    if (module != nullptr) module->PlayShineAnimation();
    Engine::Task<void> reaction = ShowReaction(Condition::WIN);
    co_await reaction;
  } else {
    Engine::Task<void> reaction = ShowReaction(ShowedContinue() ? Condition::MULTIPLE_STREAK : Condition::LOOSE);
    co_await reaction;
  }
  if (work.Ended()) {
    Credit(points);
    co_return;
  }
  module = popularityModule.Get();
  if (module != nullptr) {
    Engine::Task<void> counted = module->PlayPointAnimation(points);
    co_await counted;
  } else {
    Fenra::Guard::Fail(kOperation, "the points panel is missing");
  }
  Credit(points);
  if (work.Ended()) co_return;
  Engine::Task<bool> interstitial = MyAdManager::ShowInterstitialAsync();
  const bool shownAd = co_await interstitial;
  static_cast<void>(shownAd);
  // A mode hidden meanwhile (the main menu) gets no Submit: it would show the entry screen again.
  if (work.Ended()) co_return;
  Fenra::GameMode::SuccessCanvas::OnClickSubmit();
}

void SuccessCanvas::OnClickNext() { Fenra::GameMode::SuccessCanvas::OnClickNext(); }

void SuccessCanvas::OnClickMainMenu() { Fenra::GameMode::SuccessCanvas::OnClickMainMenu(); }

}  // namespace Fenra::GameMode::FastFame
