/*
 * Draws one row of the ranks popup and pays out its rewards. A row has two reward groups, normal
 * and bonus, which share the same code and differ only in the fields and the threshold used.
 * Initialize reads the rank from the data store, fills the reward slots, derives each group's
 * state with StateOf and hands it to DrawGroup. A claim checks that state again against the store,
 * pays and marks the rewards in one batch, starts the animations and, once no item flight is
 * playing, runs Initialize again so that the row shows the new state.
 */
#include "game/menus/ranks/rank_group.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/prefs_store.h"
#include "engine/tween/slider_tween.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/data/item_extensions.h"
#include "game/menus/ranks/ranks_text.h"
#include "game/menus/ranks/reward_group.h"
#include "game/ui/animation/animation_extensions.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/item_particle_animation_manager.h"
#include "game/util/guard.h"

#include <algorithm>
#include <string>

namespace Fenra::UI::Modules::Ranks {
namespace {

using Extensions::Database::ExtensionMethods::Add;
using Extensions::Database::ExtensionMethods::Count;
using NodeList = std::vector<Engine::WeakRef<Engine::Node>>;
using ImageList = std::vector<Engine::WeakRef<Engine::UI::Image>>;

// The bar's move at each redraw of a reached row, in seconds.
constexpr float kBarSeconds = 0.01f;
// How often a claimed row looks whether the flights are over, in milliseconds.
constexpr double kFlightPollMs = 10;

// A missing list counts as having no such reward, and null entries are skipped.
bool HasType(const Classes::RewardList& rewards, bool (*wanted)(ItemType)) {
  return rewards && std::any_of(rewards->begin(), rewards->end(),
                                [wanted](const auto& reward) { return reward && wanted(reward->type); });
}

bool NotCoin(ItemType type) { return type != ItemType::Coin; }
bool CoinOrTicket(ItemType type) { return type == ItemType::Coin || type == ItemType::Ticket; }

void SetAll(const NodeList& nodes, bool active) {
  for (const auto& entry : nodes) {
    if (Engine::Node* node = entry.Get()) node->SetActive(active);
  }
}

// Whether the first entry of the list is active in the hierarchy (the guard that keeps a highlight
// that is on already from starting again).
bool FirstActive(const NodeList& nodes) {
  const Engine::Node* first = nodes.empty() ? nullptr : nodes.front().Get();
  return first != nullptr && first->ActiveInHierarchy();
}

// The claimed look is a float property of the image's material, named by the string: 1 is claimed,
// 0 is not.
void SetClaimedLook(const ImageList& images, const std::string& material, bool claimed) {
  for (const auto& entry : images) {
    if (Engine::UI::Image* image = entry.Get()) image->SetMaterialFloat(material, claimed ? 1.0f : 0.0f);
  }
}

void ReplaceAll(const std::vector<RankGroup::ReplaceImage>& images, bool replace) {
  for (const RankGroup::ReplaceImage& entry : images) entry.Replace(replace);
}

void Play(const Engine::WeakRef<Animation::UIAnimation>& animation) {
  if (Animation::UIAnimation* played = animation.Get()) played->PlayAsync();
}

// Stopping is itself a task, so it needs a component to run on; the callers pass the row.
void Stop(Engine::Component& owner, const Engine::WeakRef<Animation::UIAnimation>& animation) {
  if (Animation::UIAnimation* stopped = animation.Get()) owner.StartTask(stopped->Stop());
}

bool ActiveInHierarchy(const Engine::WeakRef<Engine::Node>& node) {
  const Engine::Node* found = node.Get();
  return found != nullptr && found->ActiveInHierarchy();
}

void SetText(const Engine::WeakRef<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* found = label.Get()) found->SetText(text);
}

// Each slot shows the first reward of its own type. A slot without a match is switched off, and a
// null list switches off them all. ClaimGroup relies on this: it plays the claim only on slots
// that are active.
void FillSlots(const std::vector<Engine::WeakRef<RewardGroup>>& slots, const Classes::RewardList& rewards) {
  for (const auto& entry : slots) {
    RewardGroup* slot = entry.Get();
    if (slot == nullptr) continue;
    const Classes::Reward* match = nullptr;
    if (rewards) {
      for (const auto& reward : *rewards) {
        if (reward && reward->type == slot->type) {
          match = reward.get();
          break;
        }
      }
    }
    slot->GetNode()->SetActive(match != nullptr);
    if (match != nullptr) slot->Initialize(match->count);
  }
}

}  // namespace

void RankGroup::ReplaceImage::Replace(bool replace) const {
  if (Engine::UI::Image* found = image.Get()) found->SetSprite(replace ? replaceImage : defaultImage);
}

// Reaching the threshold exactly is enough, and one open reward makes the whole group Claimable.
// With a threshold of 200, 199 points are Locked; 200 points are Claimable if one of two rewards
// is still open and Claimed if both are taken. A null or empty list at 200 points is Claimed too,
// as there is nothing left to take.
RankGroup::GroupState RankGroup::StateOf(int point, int threshold, const Classes::RewardList& rewards) {
  if (point < threshold) return GroupState::Locked;
  const bool open = rewards && std::any_of(rewards->begin(), rewards->end(),
                                           [](const auto& reward) { return reward && !reward->hasTake; });
  return open ? GroupState::Claimable : GroupState::Claimed;
}

Engine::Task<void> RankGroup::Initialize(int point, bool waitAnimation) {
  const Database::Database* database = Database::Database::Instance();
  const Classes::RankData* rank = database != nullptr ? database->GetRankData(rankID) : nullptr;
  if (rank == nullptr) {
    Guard::Fail("RankGroup.Initialize", "there is no rank " + std::to_string(rankID));
    co_return;
  }
  // Taken afresh from the store at every call, so a redraw after a claim sees the new taken marks.
  rankData = *rank;
  SetText(rankNameText, Translated(rankData.rankName));
  SetText(targetScoreText, std::to_string(rankData.minScore));

  FillSlots(rewardGroups, rankData.rewards);
  FillSlots(bonusRewardGroups, rankData.bonusRewards);
  // The parents are switched before DrawGroup runs, because it plays the right-hand animation only
  // if the right parent is active. A Ticket passes both tests, so a bonus Ticket turns on the left
  // and the right side.
  if (Engine::Node* right = rightRewardParent.Get()) right->SetActive(HasType(rankData.rewards, NotCoin));
  if (Engine::Node* right = bonusRightRewardParent.Get()) right->SetActive(HasType(rankData.bonusRewards, NotCoin));
  if (Engine::Node* left = bonusLeftRewardParent.Get()) left->SetActive(HasType(rankData.bonusRewards, CoinOrTicket));

  float value = 0;
  if (point >= rankData.maxScore) {
    if (Engine::Node* marker = handle.Get()) marker->SetActive(false);
    value = 1;
  }
  if (point < rankData.minScore) {
    if (Engine::Node* marker = handle.Get()) marker->SetActive(false);
    value = 0;
  }

  DrawGroup(StateOf(point, rankData.bonusRewardPoint, rankData.bonusRewards), true);
  // The threshold is minScore, so Locked means exactly that the point is below the rank, and the
  // value then stays 0. For a reached rank the value is worked out anew: from 100 to 300, 150
  // points give 0.25 with the marker on, and 400 points give 1.5 with the marker off.
  const GroupState rewardState = StateOf(point, rankData.minScore, rankData.rewards);
  if (rewardState != GroupState::Locked) {
    SetText(currentScoreText, std::to_string(point));
    if (point < rankData.maxScore) {
      if (Engine::Node* marker = handle.Get()) marker->SetActive(true);
    }
    // Above 1 once the rank is passed; the bar shows it full.
    value = static_cast<float>(static_cast<double>(point - rankData.minScore) /
                               static_cast<double>(rankData.maxScore - rankData.minScore));
  }
  DrawGroup(rewardState, false);

  Engine::UI::Slider* bar = slider.Get();
  if (bar == nullptr) co_return;
  // At exactly minScore the value is 0, so there is nothing to animate and the bar is set
  // directly.
  if (rankData.minScore < point && waitAnimation) {
    Engine::Tweening::Tween move = Engine::Tweening::SliderValue(*bar, value, kBarSeconds);
    move.SetEase(Engine::Tweening::Ease::Linear);
    Engine::Tweening::WaitForCompletion moved(move);
    co_await moved;
  } else {
    bar->SetValue(value);
  }
}

// Brings one group's objects, images and animations to the state. It may run again at any redraw,
// so Claimable and Claimed first ask FirstActive whether their look is already on. That test goes
// by the first list entry and by the hierarchy: with an empty list, or under a hidden parent, the
// look is applied again at each call.
void RankGroup::DrawGroup(GroupState state, bool bonus) {
  const NodeList& canClaim = bonus ? bonusCanClaimObjects : canClaimObjects;
  const NodeList& hasClaim = bonus ? bonusHasClaimObjects : hasClaimObjects;
  const ImageList& images = bonus ? bonusHasClaimImages : hasClaimImages;
  const std::vector<ReplaceImage>& replaced = bonus ? bonusReplaceImages : replaceImages;
  const auto& left = bonus ? bonusLeftRewardAnimation : leftRewardAnimation;
  const auto& right = bonus ? bonusRightRewardAnimation : rightRewardAnimation;
  const Engine::WeakRef<Engine::Node>& rightParent = bonus ? bonusRightRewardParent : rightRewardParent;
  switch (state) {
    case GroupState::Locked:
      Stop(*this, left);
      Stop(*this, right);
      ReplaceAll(replaced, false);
      SetClaimedLook(images, hasClaimMaterial, false);
      SetAll(hasClaim, false);
      SetAll(canClaim, false);
      break;
    case GroupState::Claimable:
      ReplaceAll(replaced, false);
      SetClaimedLook(images, hasClaimMaterial, false);
      SetAll(hasClaim, false);
      if (!FirstActive(canClaim)) {
        SetAll(canClaim, true);
        // Started only together with the highlight, so a redraw of a row that is already claimable
        // does not restart a running animation.
        Play(left);
        if (ActiveInHierarchy(rightParent)) Play(right);
      }
      break;
    case GroupState::Claimed:
      Stop(*this, left);
      Stop(*this, right);
      SetAll(canClaim, false);
      if (!FirstActive(hasClaim)) {
        ReplaceAll(replaced, true);
        SetClaimedLook(images, hasClaimMaterial, true);
        SetAll(hasClaim, true);
      }
      break;
  }
}

void RankGroup::Claim() { ClaimGroup(false); }

void RankGroup::BonusClaim() { ClaimGroup(true); }

// Works on the rank in the store and not on the copy drawn last, so a second press after a claim
// finds the rewards taken and pays nothing.
void RankGroup::ClaimGroup(bool bonus) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Click_Generic);
  Database::Database* database = Database::Database::Instance();
  const Classes::RankData* rank = database != nullptr ? database->GetRankData(rankID) : nullptr;
  if (rank == nullptr) return Guard::Fail("RankGroup.Claim", "there is no rank " + std::to_string(rankID));
  const Classes::RewardList& rewards = bonus ? rank->bonusRewards : rank->rewards;
  const int threshold = bonus ? rank->bonusRewardPoint : rank->minScore;
  // Below the threshold, taken already, or nothing to take: only the click.
  if (StateOf(Count(ItemType::PopularityPoint), threshold, rewards) != GroupState::Claimable) return;
  // Claimable also proves that the list exists, so it can be used without a check from here on.
  // StateOf lets a partly taken group through, and paying the whole list would pay its taken
  // entries twice, so such a group stops here.
  const bool anyTaken = std::any_of(rewards->begin(), rewards->end(),
                                    [](const auto& reward) { return reward && reward->hasTake; });
  if (anyTaken) return;

  {
    // The wallet and the taken marks reach the disk together: a quit at any moment after this
    // keeps both, and the rewards can never be marked taken without having been paid.
    const Engine::PrefsStore::FlushBatch batch(Engine::PrefsStore::Current());
    // Null entries and counts of zero or less are skipped, but the mark below is still set for the
    // group.
    for (const auto& reward : *rewards) {
      if (reward && reward->count > 0) Add(reward->type, RewardGroup::Paid(reward->type, reward->count));
    }
    if (bonus) {
      database->ClaimRankBonusReward(rankID);
    } else {
      database->ClaimRankReward(rankID);
    }
  }

  StartTask(Extensions::UI::Animation::ExtensionMethods::PlayAll(bonus ? bonusClickAnimations : clickAnimations,
                                                                   false));
  // Each claim runs as a task of its own slot, and the loop does not wait for it.
  for (const auto& entry : bonus ? bonusRewardGroups : rewardGroups) {
    RewardGroup* slot = entry.Get();
    if (slot != nullptr && slot->GetNode()->ActiveInHierarchy()) slot->StartTask(slot->Claim());
  }
  // Comes after the slots' claims, so that a flight they have started by then holds back the
  // redraw.
  StartTask(RedrawAfterFlights());
}

Engine::Task<void> RankGroup::RedrawAfterFlights() {
  while (true) {
    // Looked up again on every pass, since the manager may go away during the wait; without one
    // the redraw follows at once.
    const ItemParticleAnimationManager* flights = ItemParticleAnimationManager::Instance();
    if (flights == nullptr || !flights->PlayingAnimation()) break;
    co_await Engine::DelayMs(kFlightPollMs);
  }
  // The count is read only now, so popularity gained in the meantime is included, and the bar is
  // set without its tween.
  StartTask(Initialize(Count(ItemType::PopularityPoint), false));
}

void RankGroup::OnClickBadge() {
  Animation::UIAnimation* pulse = targetPointPopupAnimation.Get();
  if (pulse == nullptr) return;
  // Stopped before it is played, so that a press during a running pulse starts it over.
  StartTask(pulse->Stop());
  pulse->PlayAsync();
}

void RankGroup::ShowHideTargetScorePopup(bool show) {
  Engine::Node* popup = targetScorePopup.Get();
  if (popup == nullptr) return;
  popup->SetActive(show);
  if (Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(popup)) {
    // The scale must go back to 1 as well: a former hide left it at 0, and activating the node
    // alone would show nothing.
    rect->SetLocalScale(show ? Engine::Vector3{1, 1, 1} : Engine::Vector3{0, 0, 0});
  }
}

}  // namespace Fenra::UI::Modules::Ranks
