// The core headers name the game modes as Enums::GameMode from inside namespace Fenra, so they are
// included before the headers that bring in Fenra::Enums.
#include "game/core/game_manager.h"

#include "game/menus/ranks/ranks_canvas.h"

#include "engine/awaiters.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/developer_mode.h"
#include "game/core/pref_keys.h"
#include "game/core/prefs_helper.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/ranks/rank_group.h"
#include "game/menus/ranks/ranks_text.h"
#include "game/popups/connection_failed_canvas.h"
#include "game/ui/animation/tween_target.h"
#include "game/ui/back_action.h"
#include "game/ui/button_manager.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"
#include "game/util/saturating.h"
#include "platform/device.h"

#include <algorithm>
#include <string>

namespace Fenra::UI::Modules::Ranks {
namespace {

using Extensions::Database::ExtensionMethods::Add;
using Extensions::Database::ExtensionMethods::Count;

// The popularity the developer key adds.
constexpr int kDeveloperPopularity = 1000;
// The list's moves: one per fill step, and the final scroll (seconds).
constexpr float kStepMoveSeconds = 0.01f;
constexpr float kFinalMoveSeconds = 0.2f;
// Before the target bubble and before the final scroll (real milliseconds).
constexpr double kBubbleDelayMs = 20;
constexpr double kScrollDelayMs = 300;
// The fill's loop sound plays at most this long (seconds).
constexpr float kFillSoundSeconds = 5000;

// Silent when there is no sound manager, so callers need no check of their own.
void PlaySound(SoundType type, bool loop = false, float seconds = 0) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(type, loop, seconds);
}

// A missing list and null entries count as nothing to claim. Only hasTake is looked at, not the
// player's total, so a rank not reached yet can still match.
bool AnyOpen(const Classes::RewardList& rewards) {
  return rewards && std::any_of(rewards->begin(), rewards->end(),
                                [](const auto& reward) { return reward && !reward->hasTake; });
}

const Database::Database* Store() { return Database::Database::Instance(); }

// Show adds the back-key entry and Hide and OnClickPlay remove it. All three build it here, so the
// removal names the same popup and method as the entry that was added.
Events::BackAction HideAction(RanksCanvas* popup) { return Events::BackAction::Of(popup, &RanksCanvas::Hide); }

}  // namespace

RanksCanvas::RanksCanvas() { RegisterNow(); }

// Matches by rank ID, not by position, and skips rows that no longer exist. The result can be
// null, so each caller tests it.
RankGroup* RanksCanvas::RowOf(int rankID) const {
  for (const auto& entry : rankGroups) {
    RankGroup* row = entry.Get();
    if (row != nullptr && row->rankID == rankID) return row;
  }
  return nullptr;
}

// Kills the move still running before starting the next, so that two tweens never write the same
// position. Fill calls this at every step, often before the previous move has ended.
void RanksCanvas::MoveContent(float y, float seconds) {
  namespace TweenTarget = Animation::TweenTarget;
  using Engine::UI::RectTransform;
  if (!content) return;
  contentMove_.Kill();
  contentMove_ = Engine::Tweening::To(TweenTarget::Getter(content, &RectTransform::AnchoredPosition),
                                      TweenTarget::Setter(content, &RectTransform::SetAnchoredPosition),
                                      Engine::Vector2{0, y}, seconds);
  contentMove_.SetEase(Engine::Tweening::Ease::Linear).SetLink(content.Get());
}

// Draws the state the player last saw, then hands the climb to Fill. The element is tested before
// anything changes, so a failed call leaves isActive false and a later one can try again.
void RanksCanvas::Show() {
  if (isActive) return;  // open already: one fill, one back-key entry
  UIElement* element = uiElement.Get();
  if (element == nullptr) return Guard::Fail("RanksCanvas.Show", "the popup element is missing");
  const Engine::PrefsStore* prefs = Engine::PrefsStore::Current();
  const int startPoint = prefs != nullptr ? prefs->GetInt(PrefKeys::RankLastPopularityPoint, 0) : 0;
  const std::string toLevelUp = Translated("Earn") + " " + Translated("to level up in ranks!");
  if (Engine::UI::Text* label = toLevelUpText.Get()) label->SetText(toLevelUp);
  if (Engine::UI::Text* label = infoToLevelUpText.Get()) label->SetText(toLevelUp);
  // The end of the climb is fixed here. Popularity earned while the fill runs is not part of it
  // and stays for the next opening.
  const int endPoint = Count(ItemType::PopularityPoint);

  PlaySound(SoundType::SFX_UI_Appear_Generic);
  StartTask(element->Show());
  isActive = true;
  // All rows are first set to the saved total without waiting, because Fill redraws only the rows
  // it passes through.
  for (const auto& entry : rankGroups) {
    if (RankGroup* row = entry.Get()) row->StartTask(row->Initialize(startPoint, false));
  }
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->AddEventToBackButton(HideAction(this));
  }
  // With nothing gained the loop in Fill never runs, and this stays the name shown.
  if (const Database::Database* database = Store()) {
    if (const Classes::RankData* rank = database->GetRankData(startPoint, 0)) {
      if (Engine::UI::Text* label = currentRankText.Get()) label->SetText(Translated(rank->rankName));
    }
  }
  if (Engine::Node* play = playButton.Get()) play->SetActive(PrefsHelper::Username() != "-");
  // The new count is this fill's number. An older fill that is still waiting finds its own number
  // out of date and stops.
  StartTask(Fill(startPoint, endPoint, ++fills_));
}

// Climbs in steps, each waiting for the row's bar, then saves the total, picks the place to scroll
// to and shows the next target. From 10 to 20 it draws 15 and then 20.
Engine::Task<void> RanksCanvas::Fill(int startPoint, int endPoint, int run) {
  const Database::Database* database = Store();
  if (database == nullptr) {
    Guard::Fail("RanksCanvas.Fill", "there is no data store");
    co_return;
  }
  filling_ = true;
  // One loop sound at a time: a fill this one overtook stops without stopping its own.
  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopSfx(SoundType::SFX_UI_Ranking_FillUp_Loop);
  if (startPoint < endPoint) PlaySound(SoundType::SFX_UI_Ranking_FillUp_Loop, true, kFillSoundSeconds);
  while (startPoint < endPoint) {
    // Read again at each step, since the store may have gone while the task was waiting for the
    // row.
    database = Store();
    if (database == nullptr) co_return;
    startPoint = Saturating::Add(startPoint, kFillStep);
    // Running out of ranks ends the climb only; the total is still saved below.
    const Classes::RankData* rank = database->GetRankData(startPoint, 0);
    if (rank == nullptr) break;
    // Holds only when a step lands exactly on the rank's lowest score: from 90 towards a minimum
    // of 100, the second step does.
    if (rank->minScore == startPoint) {
      // The total has just entered this rank: the row of the rank it left is drawn full.
      if (const Classes::RankData* left = database->GetRankData(startPoint - kFillStep, 0)) {
        if (RankGroup* row = RowOf(left->rankID)) row->StartTask(row->Initialize(startPoint, false));
      }
    }
    if (Engine::UI::Text* label = currentRankText.Get()) label->SetText(Translated(rank->rankName));
    RankGroup* row = RowOf(rank->rankID);
    // Without a row there is nothing to wait for, so the next step follows at once.
    if (row == nullptr) continue;
    const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(row->GetNode());
    const float gy = rect->AnchoredPosition().y;
    const float h = rect->SizeDelta().y;
    // The share of the rank's score range already covered, which is also the share of the row's
    // height. With a range of 100 to 200 and a total of 125 it is 0.25. For a row at 800 that is
    // 400 high, the fill point lies at 900 and the content moves to 500 - 800 - 100 = -400, which
    // puts that point at 500.
    const float f = static_cast<float>(static_cast<double>(startPoint - rank->minScore) /
                                       static_cast<double>(rank->maxScore - rank->minScore));
    MoveContent(kTopOffset - gy - f * h, kStepMoveSeconds);
    // Waiting here sets the pace of the climb. At exactly the rank's lowest score the row
    // completes at once.
    Engine::Task<void> drawn = row->Initialize(startPoint, true);
    co_await drawn;
    // A newer opening replays from the saved total itself.
    if (run != fills_) co_return;
  }

  if (SoundManager* sounds = SoundManager::Instance()) sounds->StopSfx(SoundType::SFX_UI_Ranking_FillUp_Loop);
  // Saved only after the whole climb. A fill that was overtaken leaves the old total in place, so
  // the newer one starts from the same point.
  if (Engine::PrefsStore* prefs = Engine::PrefsStore::Current()) prefs->SetInt(PrefKeys::RankLastPopularityPoint, endPoint);
  // Cleared before the bubble and the final scroll, so Filling() is already false during both
  // delays.
  filling_ = false;
  database = Store();
  if (database == nullptr) co_return;

  // The first rank from the second on with an unclaimed reward (reached or not), or the top.
  float targetY = 0;
  const auto& ranks = database->rankDatas;
  // If no reward is open, targetY stays 0, the position the content is built at, with the first
  // row at the lower edge.
  for (std::size_t i = 1; i < ranks.size(); ++i) {
    const RankGroup* row = RowOf(ranks[i].rankID);
    if (row == nullptr) continue;
    const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(row->GetNode());
    // Rewards come before bonus rewards, as they sit lower on the row. For a row at 1200 that is
    // 400 high, the target is -700 for the rewards and, half a row further, -900 for the bonus.
    if (AnyOpen(ranks[i].rewards)) {
      targetY = kTopOffset - rect->AnchoredPosition().y;
      break;
    }
    if (AnyOpen(ranks[i].bonusRewards)) {
      targetY = kTopOffset - rect->AnchoredPosition().y - 0.5f * rect->SizeDelta().y;
      break;
    }
  }
  // Taken from the total the climb ended on. Without a next rank, -1 is looked up instead.
  const Classes::RankData* next = database->GetRankData(startPoint, 1);
  const int nextID = next != nullptr ? next->rankID : -1;

  co_await Engine::DelayMs(kBubbleDelayMs);
  if (RankGroup* row = RowOf(nextID)) row->ShowHideTargetScorePopup(true);
  co_await Engine::DelayMs(kScrollDelayMs);
  // Tested again after the delays, so that an old fill does not pull the list away from a newer
  // one.
  if (run != fills_) co_return;
  MoveContent(targetY, kFinalMoveSeconds);
}

void RanksCanvas::Hide() {
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(HideAction(this));
  }
  // isActive stays true while the popup is closing, so Show does nothing until that has ended.
  StartTask(HideAndWait());
}

Engine::Task<void> RanksCanvas::HideAndWait() {
  if (UIElement* element = uiElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  isActive = false;
}

void RanksCanvas::OnClickPlay() {
  const Platform::Device* device = Platform::Device::Current();
  // A missing device counts as offline. The popup then stays open and keeps its back-key entry.
  if (device == nullptr || !device->InternetReachable()) {
    if (ConnectionFailedCanvas* notice = ConnectionFailedCanvas::Instance()) StartTask(notice->Show());
    return;
  }
  if (Events::ButtonManager* buttons = Events::ButtonManager::Instance()) {
    buttons->RemoveEventToBackButton(HideAction(this));
  }
  PlaySound(SoundType::SFX_UI_Click_Level);
  StartTask(PlayAndWait());
}

Engine::Task<void> RanksCanvas::PlayAndWait() {
  if (UIElement* element = uiElement.Get()) {
    Engine::Task<void> hidden = element->Hide();
    co_await hidden;
  }
  // Asked for only after the popup has hidden. The leading :: picks the global Enums, since Fenra
  // has one of its own.
  if (GameManager* game = GameManager::Instance()) game->GameModeRequest(::Enums::GameMode::GameMode::Main);
  isActive = false;
}

void RanksCanvas::Update() {
  if (!DeveloperMode::IsOn() || !Engine::Input::GetKeyDown(Engine::Key::Y)) return;
  // Changes the wallet only. A running fill keeps the end it was given, so the gain is replayed at
  // the next opening.
  Add(ItemType::PopularityPoint, kDeveloperPopularity);
}

}  // namespace Fenra::UI::Modules::Ranks
