/*
 * Runs the continue offer as a small state machine shared by the panel, the ad and the back key.
 * Show resets the flags, opens the panel and polls; OnClickContinue and OnClickOk record a choice
 * in hasSelect and hasRewarded and close the panel, which the poll then picks up. hasClickButton
 * locks both buttons from the first tap and is released only when an ad does not pay out.
 */
#include "game/modes/fastfame/continue_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/enums.h"
#include "game/modes/fastfame/level_bar_continue_module.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/util/guard.h"

namespace Fenra::GameMode::FastFame {

using Fenra::Events::BackAction;
using Fenra::Events::ButtonManager;
using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

bool ContinueModule::Showing() const {
  const Engine::Node* panel = parent.Get();
  return panel != nullptr && panel->ActiveSelf();
}

Engine::Task<bool> ContinueModule::Show() {
  const Engine::WeakRef<ContinueModule> self(this);
  if (parent.Get() == nullptr) {
    // Nothing to show the offer on: taken as declined, so the run does not wait forever.
    Fenra::Guard::Fail("ContinueModule.Show", "the panel is missing; the offer counts as declined");
    hasSelect = true;
    hasRewarded = false;
    co_return false;
  }
  hasClickButton = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundType::SFX_UI_FastFame_Lose_LevelEnd_Panel);
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    buttons->AddEventToBackButton(BackAction::Of(this, &ContinueModule::OnClickOk));
  }
  hasSelect = false;
  hasRewarded = false;
  if (Engine::Node* panel = parent.Get()) panel->SetActive(true);
  StartTask(PlayAnimation());
  while (true) {
    co_await Engine::DelayMs(100);
    if (!self) co_return false;
    // Tested before Showing() because a choice also hides the panel: in the other order a paid ad
    // would be seen as a closed panel and return false.
    if (hasSelect) co_return hasRewarded;
    if (!Showing()) co_return false;
  }
}

void ContinueModule::OnClickContinue() {
  if (hasClickButton) return;
  // Stays set while the ad runs, so neither a second tap nor the back key can decline the offer
  // meanwhile.
  hasClickButton = true;
  StartTask(WatchAd());
}

Engine::Task<void> ContinueModule::WatchAd() {
  const Engine::WeakRef<ContinueModule> self(this);
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // The panel was closed meanwhile (the run screen went away): the answer has no run to go to.
  if (!self || !Showing()) co_return;
  if (result != RewardedAdResult::Rewarded) {
    // The panel is still up and hasSelect still false, so Show keeps polling and the player can
    // try another ad or decline.
    hasClickButton = false;
    co_return;
  }
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->FastFameContinueEvent();
  hasSelect = true;
  hasRewarded = true;
  Hide();
}

void ContinueModule::OnClickOk() {
  if (hasClickButton) return;
  hasClickButton = true;
  hasSelect = true;
  hasRewarded = false;
  Hide();
}

void ContinueModule::Close() {
  if (!Showing()) return;
  // hasSelect is left as it is: with no choice made, Show finds the panel hidden at its next check
  // and returns false.
  hasClickButton = true;
  Hide();
}

void ContinueModule::Hide() {
  if (ButtonManager* buttons = ButtonManager::Instance()) {
    // Has to name the same object and method as the action added in Show.
    buttons->RemoveEventToBackButton(BackAction::Of(this, &ContinueModule::OnClickOk));
  }
  if (Engine::Node* panel = parent.Get()) panel->SetActive(false);
}

Engine::Task<void> ContinueModule::PlayAnimation() {
  Engine::Task<void> loop = LevelBarContinueModule::PlayPanelLoop(parent, levelBarContinueModule,
                                                                   continueButtonAnimation, rewardedIconAnimation);
  co_await loop;
}

}  // namespace Fenra::GameMode::FastFame
