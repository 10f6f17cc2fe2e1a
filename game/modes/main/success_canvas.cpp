#include "game/modes/main/success_canvas.h"

#include "engine/awaiters.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/modes/complete_animation.h"
#include "game/modes/main/success_canvas_reward_module.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/widgets/rate_module.h"
#include "game/util/guard.h"
#include "game/menus/rating/rate_us_canvas.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"

namespace Fenra::GameMode::Main {
namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;
using Fenra::Extensions::Database::ExtensionMethods::AddCache;
using Fenra::Extensions::Database::ExtensionMethods::Count;

// The built-in remote amounts, for a run without a remote-config manager.
constexpr int kBuiltInFreeCoin = 5;
constexpr int kBuiltInRewardedCoin = 25;

// The remote amounts as they are now.
int FreeCoin() {
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) return remote->LevelEndFreeCoin;
  Fenra::Guard::Warn("Main.SuccessCanvas", "no remote-config manager; the built-in amount is used");
  return kBuiltInFreeCoin;
}

int RewardedCoin() {
  if (const RemoteConfigManager* remote = RemoteConfigManager::Instance()) return remote->LevelEndRewardedCoin;
  Fenra::Guard::Warn("Main.SuccessCanvas", "no remote-config manager; the built-in amount is used");
  return kBuiltInRewardedCoin;
}

std::string Translate(const std::string& text) {
  const LocalizationManager* localization = LocalizationManager::Instance();
  return localization != nullptr ? localization->GetTranslatedText(text) : text;
}

// The letter of a grade, none outside A to E.
std::optional<std::string> GradeLetter(int grade) {
  if (grade < static_cast<int>(CompleteAnimation::Condition::A) ||
      grade > static_cast<int>(CompleteAnimation::Condition::E)) {
    return std::nullopt;
  }
  return std::string(CompleteAnimation::ToString(static_cast<CompleteAnimation::Condition>(grade)));
}

void SetLabel(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* target = label.Get()) target->SetText(text);
}

Engine::Task<void> ShowElement(Fenra::UI::UIElement* element) {
  if (element == nullptr) co_return;
  Engine::Task<void> shown = element->Show();
  co_await shown;
}

}  // namespace

std::optional<int> SuccessCanvas::StatCount(const std::string& statName) const {
  if (levelData == nullptr || !levelData->completeStats) return std::nullopt;
  for (const auto& stat : *levelData->completeStats) {
    if (stat != nullptr && stat->statName && *stat->statName == statName) return stat->count;
  }
  return std::nullopt;
}

void SuccessCanvas::SetButtonsClickable(bool clickable) {
  if (Fenra::UI::Base::Button* button = claimButton.Get()) button->canClick = clickable;
  if (Fenra::UI::Base::Button* button = rewardedClaimButton.Get()) button->canClick = clickable;
}

bool SuccessCanvas::BeginClaim(const char* operation) {
  if (claimStarted_) {
    Fenra::Guard::Warn(operation, "a claim has already started");
    return false;
  }
  claimStarted_ = true;
  SetButtonsClickable(false);
  return true;
}

void SuccessCanvas::PlayCoinModuleAnimation() {
  if (Fenra::UI::Animation::UIAnimation* animation = showCoinModuleAnimation.Get()) animation->PlayAsync();
}

Engine::Task<void> SuccessCanvas::StartShow() {
  // A new result: nothing of it has been claimed, and nothing can be until the show completes.
  claimStarted_ = false;
  SetButtonsClickable(false);
  const Work work = CurrentWork();

  Engine::Task<bool> interstitial = MyAdManager::ShowInterstitialAsync();
  const bool interstitialShown = co_await interstitial;
  Engine::Log::Operation(Engine::LogLevel::Debug, "Main.SuccessCanvas.StartShow",
                         interstitialShown ? "an interstitial was shown" : "no interstitial was shown");
  // The mode was left during the ad: this result no longer shows.
  if (work.Ended()) co_return;

  // The pending points of this level are not part of the count, so the ring starts below them.
  const int popularity = Count(ItemType::PopularityPoint);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_QuestionsAnswers_Sliding);
  for (Fenra::UI::Base::Button* button : {claimButton.Get(), rewardedClaimButton.Get()}) {
    if (button != nullptr) button->StartTask(button->SetState(Enums::UI::State::Active, false));
  }
  if (PopularityBar* bar = popularityBar.Get()) {
    bar->StartTask(bar->Initialize(popularity));
  } else {
    Fenra::Guard::Fail("Main.SuccessCanvas.StartShow", "the popularity bar is missing");
  }
  Engine::Task<void> shown = Fenra::GameMode::SuccessCanvas::StartShow();
  co_await shown;
}

void SuccessCanvas::CompleteShow() {
  Fenra::GameMode::SuccessCanvas::CompleteShow();
  StartTask(RunCompletedShow());
}

Engine::Task<void> SuccessCanvas::RunCompletedShow() {
  constexpr std::string_view kOperation = "Main.SuccessCanvas.CompleteShow";
  // Once the mode has left (a claim, for one), the rest of the sequence stays undone: nothing of
  // it, the rating prompt above all, may show over the main menu. The handle is the one the show
  // took as it started, so a result left while the show animated starts none of it.
  const Work work = ShowWork();
  if (work.Ended()) co_return;
  if (!claimStarted_) SetButtonsClickable(true);

  const std::optional<int> points = StatCount("Point");
  const std::optional<int> grade = StatCount("Condition");
  if (!points || !grade) Fenra::Guard::Fail(kOperation, "the record has no Point or Condition stat");

  const std::optional<std::string> letter = grade ? GradeLetter(*grade) : std::nullopt;
  if (letter) {
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
      remote->FinishLevelEvent(*letter);
    } else {
      Fenra::Guard::Warn(kOperation, "no remote-config manager; the finish event is not sent");
    }
    SetLabel(headerText, *letter);
  } else if (grade) {
    Fenra::Guard::Fail(kOperation, "the grade is not one of A to E");
  }

  // The level's points are NOT added to the pending popularity here. The play screen has already
  // added them when the level succeeded, before this screen (and its interstitial) showed: adding
  // them only after the ad would lose them if the game were closed during the ad, and adding them
  // again here would grant them twice. The ring below only shows them arriving.
  const int levelPoints = points.value_or(0);
  SetLabel(pointText, "+" + std::to_string(levelPoints));
  if (PopularityBar* bar = popularityBar.Get()) bar->StartTask(bar->AddPoint(levelPoints));

  const int freeCoin = FreeCoin();
  SetLabel(baseRewardCountText, std::to_string(freeCoin));
  SetLabel(rewardedRewardCountText, Translate("Get") + " " + std::to_string(RewardedCoin()));

  co_await Engine::DelayMs(kRewardDelayMs);
  if (work.Ended()) co_return;
  if (RewardModule* reward = rewardModule.Get()) {
    Engine::Task<void> rewardShown = reward->Show(freeCoin);
    co_await rewardShown;
    if (work.Ended()) co_return;
  } else {
    Fenra::Guard::Fail(kOperation, "the reward panel is missing");
  }
  if (RateModule* rate = rateModule.Get()) {
    Engine::Task<void> rateShown = rate->Show();
    co_await rateShown;
    if (work.Ended()) co_return;
  } else {
    Fenra::Guard::Fail(kOperation, "the rating widget is missing");
  }
  co_await Engine::DelayMs(kButtonsDelayMs);
  if (work.Ended()) co_return;
  Engine::Task<void> rewardedShown = ShowElement(rewardedClaimButtonUIElement.Get());
  co_await rewardedShown;
  if (work.Ended()) co_return;
  Engine::Task<void> claimShown = ShowElement(claimButtonUIElement.Get());
  co_await claimShown;
  if (work.Ended()) co_return;
  if (RateUsCanvas* prompt = RateUsCanvas::Instance()) prompt->Show(false);
}

void SuccessCanvas::OnClickSubmit() {
  if (!BeginClaim("Main.SuccessCanvas.OnClickSubmit")) return;
  PlayCoinModuleAnimation();
  AddCache(ItemType::Coin, FreeCoin());
  Fenra::GameMode::SuccessCanvas::OnClickSubmit();
}

void SuccessCanvas::OnClickRewardedClaim() {
  if (!BeginClaim("Main.SuccessCanvas.OnClickRewardedClaim")) return;
  StartTask(RunRewardedClaim());
}

Engine::Task<void> SuccessCanvas::RunRewardedClaim() {
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  if (result != RewardedAdResult::Rewarded) {
    // Nothing granted: the player may try again or take the free claim.
    Engine::Log::Operation(Engine::LogLevel::Info, "Main.SuccessCanvas.OnClickRewardedClaim",
                           "the rewarded ad did not reward");
    claimStarted_ = false;
    SetButtonsClickable(true);
    co_return;
  }
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->TotalLevelEndRewardedEvent();
  PlayCoinModuleAnimation();
  // The rewarded amount replaces the free one.
  AddCache(ItemType::Coin, RewardedCoin());
  Fenra::GameMode::SuccessCanvas::OnClickSubmit();
}

}  // namespace Fenra::GameMode::Main
