/*
 * Fills one reward entry from its day's record and lets it be tapped only while its open look is
 * on. Init stores the levelID that OnClick later hands to the listener, so the entry keeps no
 * record and whoever listens must look the day up again.
 */
#include "game/modes/daily/reward_sample.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/modes/daily/daily_helpers.h"
#include "game/modes/game_mode_callback.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::GameMode::DailyChallenge {
namespace {

void Show(const Engine::WeakRef<Engine::Node>& look, bool active) {
  if (Engine::Node* node = look.Get()) node->SetActive(active);
}

void Write(const Engine::WeakRef<Engine::UI::Text>& text, const std::string& value) {
  if (Engine::UI::Text* label = text.Get()) label->SetText(value);
}

}  // namespace

void RewardSample::Init(const std::string& dayLevelID) {
  levelID = dayLevelID;
  // All looks go off first, so an early return below leaves none from a previous fill showing.
  Show(onCompletedObjects, false);
  Show(onLockedObjects, false);
  Show(onOpenObjects, false);
  const std::shared_ptr<Fenra::Classes::LevelData> record = FindDay(levelID, "RewardSample.Init");
  if (record == nullptr) return;
  if (!record->rewards || record->rewards->empty() || record->rewards->front() == nullptr) {
    Fenra::Guard::Fail("RewardSample.Init", "the day " + levelID + " has no reward");
    return;
  }
  const Fenra::Classes::Reward& reward = *record->rewards->front();
  Write(dayIndexText, std::to_string(DayOfMonth(levelID)));
  Write(countText, std::to_string(reward.count));
  Write(rewardNameText, std::string(ToString(reward.type)));
  const bool reachable = record->status != ::Status::Locked && record->status != ::Status::Closed;
  Show(onCompletedObjects, reward.hasTake);
  Show(onLockedObjects, !reachable);
  Show(onOpenObjects, !reward.hasTake && record->status == ::Status::Completed);
  const Engine::Node* open = onOpenObjects.Get();
  // ActiveInHierarchy also needs the parents to be active, so an entry filled inside a hidden
  // calendar does not start its animation. OnClick tests only the look's own flag.
  if (open != nullptr && open->ActiveInHierarchy()) {
    if (Fenra::UI::Animation::UIAnimation* animation = onOpenAnimation.Get()) animation->PlayAsync();
  }
}

void RewardSample::OnClick() {
  const Engine::Node* open = onOpenObjects.Get();
  if (open == nullptr || !open->ActiveSelf()) return;
  RaiseCallback(onClick, levelID);
}

}  // namespace Fenra::GameMode::DailyChallenge
