#include "game/modes/popularity_result.h"

#include "game/ads/my_ad_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/success_canvas.h"
#include "game/modes/success_popularity_module.h"
#include "game/util/guard.h"

namespace Fenra::GameMode {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

void Credit(int points) { Fenra::Extensions::Database::ExtensionMethods::Add(ItemType::PopularityPoint, points); }

Engine::Task<void> ShowReaction(::Enums::GameMode::GameMode mode, CompleteAnimation::Condition condition,
                                std::string operation) {
  CompleteAnimation* reaction = CompleteAnimation::Instance();
  if (reaction == nullptr) {
    Fenra::Guard::Warn(operation, "no level-end reaction exists; none is shown");
    co_return;
  }
  Engine::Task<void> shown = reaction->Show(mode, condition);
  co_await shown;
}

}  // namespace

Engine::Task<void> RunPopularityResult(Engine::WeakRef<SuccessCanvas> canvas, GameModeCanvas::Work work,
                                       Engine::WeakRef<SuccessPopularityModule> module,
                                       ::Enums::GameMode::GameMode mode, CompleteAnimation::Condition condition,
                                       int points, std::string operation) {
  // The record and its leaderboard score are stored by now: a result left before its points
  // reached the wallet (the main menu, the back key) still credits them.
  if (work.Ended()) {
    Credit(points);
    co_return;
  }
  if (points != 0) {
    if (SuccessPopularityModule* panel = module.Get()) panel->PlayShineAnimation();
  }
  Engine::Task<void> reaction = ShowReaction(mode, condition, operation);
  co_await reaction;
  if (work.Ended()) {
    Credit(points);
    co_return;
  }
  if (SuccessPopularityModule* panel = module.Get()) {
    Engine::Task<void> counted = panel->PlayPointAnimation(points);
    co_await counted;
  } else {
    Fenra::Guard::Fail(operation, "the points panel is missing");
  }
  Credit(points);
  if (work.Ended()) co_return;
  Engine::Task<bool> interstitial = MyAdManager::ShowInterstitialAsync();
  const bool shownAd = co_await interstitial;
  static_cast<void>(shownAd);
  // A mode hidden meanwhile gets no Submit: it would show its entry screen again.
  if (work.Ended()) co_return;
  if (SuccessCanvas* screen = canvas.Get()) screen->OnClickSubmit();
}

}  // namespace Fenra::GameMode
