/*
 * Runs the daily gift popup from the due check to the paid-out coins. Show deals shuffled amounts
 * and opens the popup, OnSelectReward turns one card and leads to the claim buttons, and Claim or
 * RewardedClaim saves the coins before the icons fly. The steps are coroutines that outlive a
 * button press, so they carry the show number and test it with InShow after a wait before they
 * touch the cards. Three flags keep them apart: isActive for the open popup, claiming_ for a claim
 * under way and hiding_ for a hide still running.
 */
#include "game/menus/daily_reward/daily_reward_canvas.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/my_ad_manager.h"
#include "game/core/localization_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/remote_config_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/item_extensions.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/back_action.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/button_manager.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/item_module.h"
#include "game/util/guard.h"
#include "game/util/saturating.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <numeric>
#include <string>

namespace Fenra::UI::DailyReward {

namespace {

using FenraStudio::FenraLibs::AdsManager::CustomizableScripts::MyAdManager;

// With these pauses the claim panel starts to appear 250 + 1000 + 250 + 250 = 1750 ms after a card
// is pressed: the turn, the look at its amount, then the two waits in ShowAll.
constexpr double kTurnMs = 250;
constexpr double kRevealPauseMs = 1000;
constexpr double kAfterFlightMs = 500;

const std::string kClaimTimeKey(PrefKeys::DailyReward);

// Without a localization manager the text itself is returned, so a caption is still written.
std::string Translated(const std::string& text) {
  if (const LocalizationManager* localization = LocalizationManager::Instance()) {
    return localization->GetTranslatedText(text);
  }
  return text;
}

void PlaySound(SoundType type) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type);
}

// Gives null both for an index outside the list and for an object that is gone. Callers loop to
// kCards without checking list sizes, so a shorter prefab list only leaves out that card's part.
template <class T>
T* At(const std::vector<Engine::WeakRef<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

void SetNodeActive(Engine::Node* node, bool active) {
  if (node != nullptr) node->SetActive(active);
}

// The animation runs as a task of the owner and is not awaited; the callers time the next step
// with their own delays.
void PlayAt(const Animation::UIAnimationList& list, int index, Engine::Component& owner) {
  if (Animation::UIAnimation* animation = At(list, index)) owner.StartTask(animation->Play());
}

}  // namespace

// The limit is 23 hours and not 24, so a claim at 20:00 is due again at 19:00 the next day and the
// player's usual hour does not slip later. Exactly 23 hours counts as due.
bool DailyRewardCanvas::IsDue(Engine::DateTime last, Engine::DateTime now) {
  return (now - last).TotalHours() >= kHoursBetweenGifts;
}

// Sorts positions, not amounts, so that each amount stays tied to its key. Amounts 10, 20, 30 with
// keys 3, 0, 3 give positions 1, 0, 2 and so 20, 10, 30. A missing key counts as 0, which keeps a
// short key list from being read past its end.
std::vector<int> DailyRewardCanvas::OrderByKeys(const std::vector<int>& amounts, const std::vector<int>& keys) {
  std::vector<std::size_t> order(amounts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto keyOf = [&keys](std::size_t i) { return i < keys.size() ? keys[i] : 0; };
  std::stable_sort(order.begin(), order.end(), [&keyOf](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
  std::vector<int> ordered;
  ordered.reserve(amounts.size());
  for (std::size_t i : order) ordered.push_back(amounts[i]);
  return ordered;
}

std::vector<int> DailyRewardCanvas::Shuffle(const std::vector<int>& amounts, Engine::RandomSource& random) {
  std::vector<int> keys;
  keys.reserve(amounts.size());
  for (std::size_t i = 0; i < amounts.size(); ++i) keys.push_back(random.Range(0, 5));
  return OrderByKeys(amounts, keys);
}

void DailyRewardCanvas::Show() {
  // Open already: the cards and the one back-key entry stay as they are.
  if (isActive) return;
  UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("DailyRewardCanvas.Show", "the popup element is missing");
  const Engine::DateTime now = Engine::LocalNow();
  // With no saved claim the default is one day ago, which is past the 23 hours, so a new player
  // gets the gift at once.
  Engine::DateTime last = PrefsHelper::GetTime(kClaimTimeKey, now.AddDays(-1));
  if (last > now) {
    // The clock was turned back after a claim: counting from the saved time could keep the gift
    // away for as long as the clock was wrong, and turning it back again must not bring it sooner.
    Guard::Warn("DailyRewardCanvas.Show", "the last claim lies in the future; it counts as a claim now");
    PrefsHelper::SetTime(kClaimTimeKey, now);
    last = now;
  }
  // After the correction above, last equals now, zero hours have passed and the popup stays
  // closed.
  if (!IsDue(last, now)) return;
  const RemoteConfigManager* remote = RemoteConfigManager::Instance();
  if (remote == nullptr) return Guard::Fail("DailyRewardCanvas.Show", "there is no remote configuration");

  // State is set before any task starts, because OpenElement tests isActive and shows_. The new
  // number also makes every task left from an earlier show fail its InShow test.
  isActive = true;
  ++shows_;
  claiming_ = false;
  selectedReward = -1;
  PlaySound(SoundType::SFX_UI_Appear_Generic);
  SetClaimButtonsClickable(true);
  for (const Engine::WeakRef<Base::Button>& entry : rewardButtons) {
    if (Base::Button* card = entry.Get()) card->canClick = true;
  }

  // Gives exactly kCards amounts, the size that the click handlers check before they index into
  // rewards.
  rewards = Shuffle({remote->DailyReward1, remote->DailyReward2, remote->DailyReward3}, Engine::RandomSource::Current());
  for (int i = 0; i < kCards; ++i) {
    if (Engine::UI::Text* text = At(rewardTexts, i)) {
      text->SetText(std::to_string(rewards[static_cast<std::size_t>(i)]));
      text->GetNode()->SetActive(false);
    }
    SetNodeActive(At(rewardsHidden, i), true);
    SetNodeActive(At(rewardParticles, i), false);
  }
  // The buttons are hidden on their own as well as with their panel, and OnSelectReward brings
  // them back in the opposite order: first the panel, then the buttons.
  SetClaimButtonsShown(false);
  if (UIElement* panel = popupElement.Get()) StartTask(panel->ForceHide());

  StartTask(Extensions::UI::Animation::ExtensionMethods::PlayAll(frontAnimations, false));
  StartTask(OpenElement(shows_));
  if (Fenra::Events::ButtonManager* buttons = Fenra::Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(Fenra::Events::BackAction::Of(this, &DailyRewardCanvas::Hide));
  }
}

void DailyRewardCanvas::Hide() {
  if (!isActive) return;
  // Cleared before the close starts, so waiting steps of this show stop at their next InShow test.
  // It also makes a second Hide, such as a back key press after the close button, do nothing.
  isActive = false;
  if (Fenra::Events::ButtonManager* buttons = Fenra::Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(Fenra::Events::BackAction::Of(this, &DailyRewardCanvas::Hide));
  }
  StartTask(CloseElement());
}

Engine::Task<void> DailyRewardCanvas::OpenElement(int show) {
  // The hide of the last close ends first; otherwise its end would take the new show down.
  while (hiding_) {
    co_await Engine::NextFrame();
  }
  // The popup may have been closed again while this waited for the old hide, and then it must not
  // appear.
  if (!InShow(show)) co_return;
  if (UIElement* element = uiElement.Get()) {
    Engine::Task<void> shown = element->Show();
    co_await shown;
  }
}

Engine::Task<void> DailyRewardCanvas::CloseElement() {
  UIElement* element = uiElement.Get();
  if (element == nullptr) co_return;
  // Set after the null check on purpose: returning early with the flag up would leave OpenElement
  // waiting forever. It stays up for the whole hide, which a quick new Show has to sit out.
  hiding_ = true;
  Engine::Task<void> hidden = element->Hide();
  co_await hidden;
  hiding_ = false;
}

void DailyRewardCanvas::OnClickReward1() { StartTask(OnSelectReward(0)); }
void DailyRewardCanvas::OnClickReward2() { StartTask(OnSelectReward(1)); }
void DailyRewardCanvas::OnClickReward3() { StartTask(OnSelectReward(2)); }
void DailyRewardCanvas::OnClickClose() { Hide(); }

Engine::Task<void> DailyRewardCanvas::OnSelectReward(int index) {
  // Refuses a second card. selectedReward is set before the first wait, so a press during the turn
  // is already caught here, even where a card's button is missing from the list.
  if (!isActive || selectedReward != -1) co_return;
  if (index < 0 || index >= kCards || rewards.size() != static_cast<std::size_t>(kCards)) {
    Guard::Fail("DailyRewardCanvas.OnSelectReward", "there is no card " + std::to_string(index));
    co_return;
  }
  const int show = shows_;
  selectedReward = index;
  for (const Engine::WeakRef<Base::Button>& entry : rewardButtons) {
    if (Base::Button* card = entry.Get()) card->canClick = false;
  }
  PlayAt(backAnimations, index, *this);
  PlaySound(SoundType::SFX_UI_Daily_Reward_SelectionSpin);
  co_await Engine::DelayMs(kTurnMs);
  if (!InShow(show)) co_return;

  if (Base::Button* claim = claimButton.Get()) {
    // The caption carries the turned amount, for example "Claim 25" for a card of 25. It is
    // written while the claim buttons are still hidden.
    claim->SetText(Translated("Claim") + " " + std::to_string(rewards[static_cast<std::size_t>(index)]),
                   Enums::UI::State::Active);
  }
  SetNodeActive(At(rewardParticles, index), true);
  if (Engine::UI::Text* text = At(rewardTexts, index)) text->GetNode()->SetActive(true);
  SetNodeActive(At(rewardsHidden, index), false);

  co_await Engine::DelayMs(kRevealPauseMs);
  if (!InShow(show)) co_return;
  Engine::Task<void> revealed = ShowAll(index);
  co_await revealed;
  if (!InShow(show)) co_return;
  if (UIElement* panel = popupElement.Get()) {
    Engine::Task<void> shown = panel->Show();
    co_await shown;
    if (!InShow(show)) co_return;
  }
  SetClaimButtonsShown(true);
}

Engine::Task<void> DailyRewardCanvas::ShowAll(int index) {
  const int show = shows_;
  // The chosen card has already turned, so only the others play. The loop after the wait covers
  // all cards, which changes nothing for the chosen one.
  for (int i = 0; i < kCards; ++i) {
    if (i != index) PlayAt(backAnimations, i, *this);
  }
  co_await Engine::DelayMs(kTurnMs);
  if (!InShow(show)) co_return;
  for (int i = 0; i < kCards; ++i) {
    SetNodeActive(At(rewardsHidden, i), false);
    if (Engine::UI::Text* text = At(rewardTexts, i)) text->GetNode()->SetActive(true);
  }
  co_await Engine::DelayMs(kTurnMs);
}

void DailyRewardCanvas::OnClickClaim() {
  // claiming_ is shared by both claim buttons, so a press on one blocks the other until the show
  // ends or the ad gives no reward.
  if (!isActive || claiming_) return;
  if (selectedReward < 0 || selectedReward >= kCards || rewards.size() != static_cast<std::size_t>(kCards)) {
    return Guard::Fail("DailyRewardCanvas.OnClickClaim", "no card has been turned");
  }
  claiming_ = true;
  StartTask(Claim(shows_));
}

void DailyRewardCanvas::OnClickRewardedClaim() {
  if (!isActive || claiming_) return;
  // No turned card is asked for here, since this claim pays all three amounts; they only have to
  // be dealt.
  if (rewards.size() != static_cast<std::size_t>(kCards)) {
    return Guard::Fail("DailyRewardCanvas.OnClickRewardedClaim", "the cards have not been dealt");
  }
  claiming_ = true;
  StartTask(RewardedClaim(shows_));
}

Engine::Task<void> DailyRewardCanvas::Claim(int show) {
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->DailyRewardClaimEvent(false);
  SetClaimButtonsClickable(false);
  SetCoinCanvasRaised(true);
  // Read before the first wait, while selectedReward and rewards still belong to this show.
  const int coins = rewards[static_cast<std::size_t>(selectedReward)];
  SaveClaim(coins);
  // The counter showed the whole claim at once; the icons bring it there again as they land.
  if (ItemModule* counter = coinModule.Get()) counter->AddFakeCount(-coins);
  Engine::Task<void> flown = FlyCoins(selectedReward);
  co_await flown;
  // No InShow test comes before the next lines: if the popup closes during the flight, the canvas
  // must still be lowered and the counter brought back to the real count. Only the Hide depends on
  // the show.
  co_await Engine::DelayMs(kAfterFlightMs);
  SetCoinCanvasRaised(false);
  if (ItemModule* counter = coinModule.Get()) counter->UpdateCount();
  if (InShow(show)) Hide();
}

Engine::Task<void> DailyRewardCanvas::RewardedClaim(int show) {
  SetClaimButtonsClickable(false);
  Engine::Task<RewardedAdResult> ad = MyAdManager::ShowRewardedAdAsync();
  const RewardedAdResult result = co_await ad;
  // Without a reward nothing is saved, and both buttons work again. If the popup was closed during
  // the ad, the flags are left alone, as they may belong to a newer show.
  if (result != RewardedAdResult::Rewarded) {
    if (InShow(show)) {
      SetClaimButtonsClickable(true);
      claiming_ = false;
    }
    co_return;
  }
  // The player watched the ad: the coins are theirs, even when the popup was closed meanwhile.
  int coins = 0;
  for (int amount : rewards) coins = Saturating::Add(coins, amount);
  if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->DailyRewardClaimEvent(true);
  SaveClaim(coins);
  // With the popup gone, the coins are saved but no icons fly and the counter is not touched.
  if (!InShow(show)) co_return;
  SetCoinCanvasRaised(true);
  if (ItemModule* counter = coinModule.Get()) counter->AddFakeCount(-coins);
  // Two flights run as tasks of their own, so the icons of all three cards fly side by side. For
  // cards of 10, 20 and 30 the counter drops by 60 and gets back 10, 20 and 30.
  StartTask(FlyCoins(0));
  StartTask(FlyCoins(1));
  Engine::Task<void> flown = FlyCoins(2);
  co_await flown;
  co_await Engine::DelayMs(kAfterFlightMs);
  SetCoinCanvasRaised(false);
  if (ItemModule* counter = coinModule.Get()) counter->UpdateCount();
  if (InShow(show)) Hide();
}

void DailyRewardCanvas::SaveClaim(int coins) {
  // The claim time and the coins reach the disk together or not at all.
  const Engine::PrefsStore::FlushBatch batch(Engine::PrefsStore::Current());
  // The batch lasts until the function returns, so both writes must stay inside this scope. A
  // write moved out of it could reach the disk without the other, giving coins with the gift still
  // due or the reverse.
  PrefsHelper::SetTime(kClaimTimeKey, Engine::LocalNow());
  Extensions::Database::ExtensionMethods::Add(ItemType::Coin, coins);
}

Engine::Task<void> DailyRewardCanvas::FlyCoins(int card) {
  const int amount = rewards[static_cast<std::size_t>(card)];
  // An amount of 23 gives 4 icons and a last share of 23 - 5 * 3 = 8, so the landings add 5 + 5 +
  // 5 + 8 = 23. Amounts below 5, negative ones included, give no icon.
  const int icons = std::max(amount, 0) / kCoinsPerIcon;
  // Each icon moves the counter on by five; the last one also by what the division left.
  const int lastShare = amount - kCoinsPerIcon * (icons - 1);
  const Engine::WeakRef<ItemModule> counter = coinModule;
  ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
  // With nothing to fly, the whole amount goes to the counter at once. The caller has already
  // taken it off, so skipping this would leave the counter too low.
  if (icons == 0 || flights == nullptr) {
    if (ItemModule* module = counter.Get()) module->AddFakeCount(amount);
    co_return;
  }
  // The count of landings is shared through a pointer, because std::function may be copied and
  // each copy has to go on with the same count. The callback holds the counter weakly, as an icon
  // may land after the counter is gone.
  auto landed = std::make_shared<int>(0);
  std::function<void()> onLanded = [counter, landed, icons, lastShare] {
    if (ItemModule* module = counter.Get()) module->AddFakeCount(++*landed == icons ? lastShare : kCoinsPerIcon);
  };
  Engine::Task<void> flight = flights->PlayAnimation(ItemType::Coin, At(coinStartPositions, card), nullptr, icons, {},
                                                     {}, std::move(onLanded));
  co_await flight;
}

void DailyRewardCanvas::SetClaimButtonsClickable(bool clickable) {
  if (Base::Button* claim = claimButton.Get()) claim->canClick = clickable;
  if (Base::Button* rewarded = rewardedClaimButton.Get()) rewarded->canClick = clickable;
}

void DailyRewardCanvas::SetClaimButtonsShown(bool shown) {
  if (Base::Button* claim = claimButton.Get()) claim->GetNode()->SetActive(shown);
  if (Base::Button* rewarded = rewardedClaimButton.Get()) rewarded->GetNode()->SetActive(shown);
}

// Paired calls: each claim raises the canvas before its flight and lowers it after the pause that
// follows.
void DailyRewardCanvas::SetCoinCanvasRaised(bool raised) {
  if (Engine::UI::Canvas* canvas = coinModuleCanvas.Get()) canvas->SetOverrideSorting(raised);
}

}  // namespace Fenra::UI::DailyReward
