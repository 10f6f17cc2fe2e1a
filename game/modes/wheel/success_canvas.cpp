#include "game/modes/wheel/success_canvas.h"

#include "game/ads/my_ad_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/complete_animation.h"
#include "game/modes/success_popularity_module.h"
#include "game/util/guard.h"

namespace Fenra::GameMode::ZazirAvEzi {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

constexpr std::string_view kOperation = "ZazirAvEzi.SuccessCanvas.CompleteShow";

void Credit(int points) { Fenra::Extensions::Database::ExtensionMethods::Add(ItemType::PopularityPoint, points); }

Engine::Task<void> ShowReaction(CompleteAnimation::Condition condition) {
  CompleteAnimation* reaction = CompleteAnimation::Instance();
  if (reaction == nullptr) {
    Fenra::Guard::Warn(kOperation, "no level-end reaction exists; none is shown");
    co_return;
  }
  Engine::Task<void> shown = reaction->Show(::Enums::GameMode::GameMode::ZazirAvEzi, condition);
  co_await shown;
}

}  // namespace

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
    Fenra::Guard::Fail("ZazirAvEzi.SuccessCanvas.StartShow", "the points panel is missing");
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  MyAdManager::ShowBanner();
  Engine::Task<void> shown = Fenra::GameMode::SuccessCanvas::StartShow();
  co_await shown;
}

void SuccessCanvas::CompleteShow() {
  Fenra::GameMode::SuccessCanvas::CompleteShow();
  StartTask(RunResult());
}

Engine::Task<void> SuccessCanvas::RunResult() {
  const Work work = ShowWork();
  const int points = Points();
  // A result left before its points reached the wallet (the main menu, the back key) still
  // credits them: the record and its leaderboard score are already stored.
  if (work.Ended()) {
    Credit(points);
    co_return;
  }
  SuccessPopularityModule* module = popularityModule.Get();
  if (points != 0) {
    if (module != nullptr) module->PlayShineAnimation();
    Engine::Task<void> reaction = ShowReaction(CompleteAnimation::Condition::WIN);
    co_await reaction;
  } else {
    Engine::Task<void> reaction = ShowReaction(CompleteAnimation::Condition::LOOSE);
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
  if (work.Ended()) co_return;
  Fenra::GameMode::SuccessCanvas::OnClickSubmit();
}

void SuccessCanvas::OnClickNext() { Fenra::GameMode::SuccessCanvas::OnClickNext(); }

void SuccessCanvas::OnClickMainMenu() { Fenra::GameMode::SuccessCanvas::OnClickMainMenu(); }

}  // namespace Fenra::GameMode::ZazirAvEzi
