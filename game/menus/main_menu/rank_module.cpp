/*
 * Counts the rank bar up from the last saved popularity total to the current one, drawing the rank
 * name, slider, label and both badges at each step, then saves the new total and sets the reward
 * pulse. Enabling waits out a delay before it subscribes to wallet changes and starts the first
 * count; a popularity change in the wallet starts another. The saved total links the counts, since
 * the next one begins from it.
 */
#include "game/menus/main_menu/rank_module.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/core/tutorial_step_ids.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/data/wallet.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/menus/ranks/ranks_text.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation/ui_animation.h"
#include "game/util/guard.h"

#include <optional>
#include <string>

namespace Fenra {
namespace {

using Extensions::Database::ExtensionMethods::Count;

// Without a prefs store or a saved value the count begins at 0.
int SavedPoint() {
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  return prefs != nullptr ? prefs->GetInt(PrefKeys::LastPopularityPointRanksModule, 0) : 0;
}

// `shown` remembers the rank whose badge the image holds: the count draws every few milliseconds,
// and the sprite is looked up only when the rank changes.
void SetBadge(const Engine::WeakRef<Engine::UI::Image>& target, int rankID, int& shown) {
  Engine::UI::Image* image = target.Get();
  const ResourceManager* resources = ResourceManager::Instance();
  if (image == nullptr || resources == nullptr || shown == rankID) return;
  const std::optional<std::string> sprite = resources->GetBadgeSprite(SpriteSize::Small, std::to_string(rankID));
  // A failed lookup leaves the remembered rank unchanged, so the next draw tries again.
  if (!sprite) return;
  image->SetSprite(*sprite);
  shown = rankID;
}

void SetText(const Engine::WeakRef<Engine::UI::Text>& target, std::string text) {
  if (Engine::UI::Text* label = target.Get()) label->SetText(std::move(text));
}

}  // namespace

// The incremented number identifies this enable; StartAfterDelay compares it after its wait.
void RankModule::OnEnable() { StartTask(StartAfterDelay(++enables_)); }

void RankModule::OnDisable() {
  // Changing the number makes a start that is still waiting stale, even when the widget is enabled
  // again before the delay ends: a start holding 1 then finds 3 and quits.
  ++enables_;
  walletChanged_.Reset();
  languageChanged_.Reset();
  rankDataChanged_.Reset();
}

Engine::Task<void> RankModule::StartAfterDelay(int enabling) {
  co_await Engine::DelayMs(kEnableDelayMs);
  // A widget disabled during the wait starts nothing; its next enable waits again.
  if (enabling != enables_ || !IsActiveAndEnabled()) co_return;
  const Engine::WeakRef<RankModule> self(this);
  walletChanged_ = Database::Wallet::Wallet::onChanged.Subscribe([self](ItemType type) {
    if (RankModule* module = self.Get()) module->OnWalletChanged(type);
  });
  StartTask(PlayAnimation());
}

void RankModule::OnWalletChanged(ItemType type) {
  if (type != ItemType::PopularityPoint) return;
  StartTask(PlayAnimation());
}

void RankModule::FollowRankAndLanguage() {
  // One handler each, however many counts have run.
  const Engine::WeakRef<RankModule> self(this);
  rankDataChanged_ = Database::Database::onRankDataChanged.Subscribe([self] {
    if (RankModule* module = self.Get()) module->PlayHaveRewardAnimation();
  });
  languageChanged_ = PrefsHelper::onSelectedLanguageChanged.Subscribe([self] {
    if (RankModule* module = self.Get()) module->UpdateRankNameText();
  });
}

// Draws one total; false, when the store or the rank table gives nothing, ends the loop in
// PlayAnimation.
bool RankModule::DrawStep(int point, bool boundarySound) {
  const Database::Database* database = Database::Database::Instance();
  if (database == nullptr) return Guard::Fail("RankModule.PlayAnimation", "there is no data store", false);
  const Classes::RankData* rank = database->GetRankData(point, 0);
  const Classes::RankData* next = database->GetRankData(point, 1);
  if (rank == nullptr || next == nullptr) return Guard::Fail("RankModule.PlayAnimation", "the rank table is empty", false);
  // Sounds only when the drawn total equals a rank's minimum exactly; PlayAnimation turns it off
  // for the final total.
  if (boundarySound && rank->minScore == point) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Ranking_RewardsActivated);
  }
  shownPoint_ = point;
  SetText(rankNameText, UI::Modules::Ranks::Translated(rank->rankName));
  if (Engine::UI::Slider* bar = slider.Get()) {
    // The bar shows the share of the current rank's range: 150 points in a rank from 100 to 200
    // give 50 / 100 = 0.5. Subtracting in double cannot overflow int, and a rank of zero width
    // shows a full bar instead of dividing by zero.
    const double width = static_cast<double>(rank->maxScore) - rank->minScore;
    const double progress = width > 0 ? (static_cast<double>(point) - rank->minScore) / width : 1.0;
    bar->SetValue(static_cast<float>(progress));
  }
  SetText(pointText, std::to_string(point) + "/" + std::to_string(rank->maxScore));
  SetBadge(badgeIcon, rank->rankID, badgeShown_);
  SetBadge(nextBadgeIcon, next->rankID, nextBadgeShown_);
  return true;
}

Engine::Task<void> RankModule::PlayAnimation() {
  const Engine::WeakRef<RankModule> self(this);
  // Counts can overlap when the wallet changes during one, so playingAnimation stays true until
  // the last of them finishes.
  ++runningCounts_;
  playingAnimation = true;
  lastPopularityPoint = SavedPoint();
  // OnDisable drops these subscriptions, so a count on an inactive widget must not take them
  // again.
  if (IsActiveAndEnabled()) FollowRankAndLanguage();
  const int end = Count(ItemType::PopularityPoint);
  // Wide enough that the last step past the largest total cannot wrap.
  long long start = lastPopularityPoint;
  bool drewEnd = false;
  bool drawable = true;
  // With 10 saved, a total of 24 and a step of 5, this draws 10, 15 and 20; 25 ends the loop, and
  // 24 is drawn after it. Equal totals still draw once.
  while (drawable && start <= end) {
    const int point = static_cast<int>(start);
    drawable = DrawStep(point, point != end);
    drewEnd = point == end;
    start += kStep;
    co_await Engine::DelayMs(kStepDelayMs);
    // The module may be destroyed during the wait, so no member is touched before this check.
    if (!self) co_return;
  }
  // The steps stopped short of the total, or never started (a total below the saved one): the
  // widget settles on what the player has.
  if (drawable && !drewEnd) DrawStep(end, false);
  // Written even when drawing failed, so the next count starts from this total.
  if (Engine::PrefsStore* prefs = Engine::PrefsStore::Current()) prefs->SetInt(PrefKeys::LastPopularityPointRanksModule, end);
  --runningCounts_;
  playingAnimation = runningCounts_ > 0;
  PlayHaveRewardAnimation();
}

void RankModule::UpdateRankNameText() {
  // While a count runs, the saved total is still an earlier one; the count's next step writes the
  // name again.
  lastPopularityPoint = SavedPoint();
  const Database::Database* database = Database::Database::Instance();
  if (database == nullptr) return Guard::Fail("RankModule.UpdateRankNameText", "there is no data store");
  const Classes::RankData* rank = database->GetRankData(lastPopularityPoint, 0);
  if (rank == nullptr) return Guard::Fail("RankModule.UpdateRankNameText", "the rank table is empty");
  SetText(rankNameText, UI::Modules::Ranks::Translated(rank->rankName));
}

void RankModule::PlayHaveRewardAnimation() {
  UI::Animation::UIAnimation* animation = hasRewardAnimation.Get();
  if (animation == nullptr) return;
  // Without a store no reward counts as waiting, so a running pulse is stopped.
  const Database::Database* database = Database::Database::Instance();
  const bool waiting = database != nullptr && database->HaveRankReward();
  if (waiting) {
    // A pulse already running goes on rather than starting over.
    if (!animation->IsPlaying()) animation->PlayAsync();
  } else if (animation->IsPlaying()) {
    animation->StartTask(animation->Stop());
  }
}

void RankModule::OnClick() {
  // MainMenuReward::Show also calls this without a tap, so the tutorial step is hidden then too,
  // whether or not the popup exists.
  if (TutorialManager* tutorial = TutorialManager::Instance()) {
    tutorial->StartTask(tutorial->HideTutorial(std::string(TutorialStepIds::EarnPopularity)));
  }
  UI::Modules::Ranks::RanksCanvas* ranks = UI::Modules::Ranks::RanksCanvas::Instance();
  if (ranks == nullptr) return Guard::Fail("RankModule.OnClick", "there is no ranks popup");
  ranks->Show();
}

}  // namespace Fenra
