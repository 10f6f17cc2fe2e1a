/*
 * Shows a popularity total as a ring: one rate, worked out from the rank table, sets both the fill
 * and the turn of the avatar around it. Initialize copies the table and draws the starting total;
 * AddPoint then moves the total on step by step, redrawing ring and badges and waiting for the
 * rank effect at a rank's top. Initialize comes first, as AddPoint works on the table and total it
 * leaves.
 */
#include "game/ui/widgets/popularity_bar.h"

#include "engine/awaiters.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/prefs_helper.h"
#include "game/core/resource_manager.h"
#include "game/core/sound_manager.h"
#include "game/data/database.h"
#include "game/ui/widgets/popularity_rank_sample.h"
#include "game/ui/animation/animation_group.h"
#include "game/util/guard.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Fenra {

// With ranks 0 to 100 and 100 to 300, a total of 150 fills the first segment and a quarter of the
// second: 0.055625 * 1.25, about 0.0695. A total of exactly 100 gives one whole segment through
// the second branch. Totals past the last rank add nothing more, and the test for a positive width
// avoids a division by zero.
float PopularityBar::CalculateRate(int point, const std::vector<Classes::RankData>& ranks) {
  float sum = 0;
  for (const Classes::RankData& rank : ranks) {
    if (rank.maxScore < point) {
      sum += kRankSegment;
    } else if (rank.minScore < point && rank.maxScore > rank.minScore) {
      sum += static_cast<float>(point - rank.minScore) / static_cast<float>(rank.maxScore - rank.minScore) *
             kRankSegment;
    }
  }
  return sum;
}

void PopularityBar::Draw(float rate) {
  rate_ = rate;
  if (Engine::UI::Image* fill = barFill.Get()) fill->SetMaterialFloat(kFillAmount, rate);
  if (Engine::Node* turning = barParent.Get()) {
    // One segment turns the avatar by 0.055625 * 360 = 20.025 degrees, in step with the fill.
    Engine::UI::RectTransform::Of(turning)->SetLocalEulerAngles({0, 0, rate * 360.0f});
  }
}

void PopularityBar::DrawBadges() {
  for (std::size_t i = 0; i < rankDatas.size() && i < popularityRankSamples.size(); ++i) {
    if (PopularityRankSample* sample = popularityRankSamples[i].Get()) sample->Initialize(rankDatas[i], initialPoint);
  }
}

Engine::Task<void> PopularityBar::Initialize(int point) {
  initialPoint = point;
  // Cleared first, so that without a data store no ranks of an earlier call remain.
  rankDatas.clear();
  if (Engine::UI::Image* avatar = playerAvatar.Get()) {
    if (ResourceManager* resources = ResourceManager::Instance()) {
      const std::optional<std::string> sprite =
          resources->GetAvatarMiniSprite(std::to_string(PrefsHelper::SelectedAvatar()));
      if (sprite) avatar->SetSprite(*sprite);
    }
  }
  if (const Database::Database* store = Database::Database::Instance()) {
    rankDatas = store->rankDatas;
  } else {
    Guard::Warn("PopularityBar.Initialize", "no data store; the ring shows no rank");
  }
  if (popularityRankSamples.size() < rankDatas.size()) {
    Guard::Warn("PopularityBar.Initialize", "fewer rank badges than ranks; the last ranks show no badge");
  }
  DrawBadges();
  Draw(CalculateRate(point, rankDatas));
  co_return;
}

Engine::Task<void> PopularityBar::AddPoint(int plusPoint) {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Levelend_AvatarMove_Loop);
  if (UI::Animation::UIAnimation* shake = playerShake.Get()) shake->PlayAsync();
  while (plusPoint > 0) {
    initialPoint += kStep;
    plusPoint -= kStep;
    Draw(CalculateRate(initialPoint, rankDatas));
    DrawBadges();
    // The ring pauses where the shown total lands on a rank's top; a top off the 5-point grid of
    // the shown total is passed without a pause.
    bool atTop = false;
    for (const Classes::RankData& rank : rankDatas) atTop = atTop || rank.maxScore == initialPoint;
    if (atTop) {
      Engine::Task<void> pause = PlayNextRankAnimation();
      co_await pause;
    }
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
  }
  // Looked up again, since the shake may have gone during the waits; its stop is awaited so that
  // the final sound comes after it.
  if (UI::Animation::UIAnimation* shake = playerShake.Get()) {
    Engine::Task<void> stopped = shake->Stop();
    co_await stopped;
  }
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Levelend_AvatarStop);
}

Engine::Task<void> PopularityBar::PlayNextRankAnimation() {
  ++nextRankCount_;
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySFX(SoundType::SFX_UI_Levelend_AvatarRankChange);
  // Started but not awaited: the pause lasts kNextRankMs whatever the group's length, and also
  // without a group.
  if (UI::Animation::AnimationGroup::AnimationGroup* group = animationGroup.Get()) StartTask(group->Play());
  co_await Engine::DelayMs(kNextRankMs);
}

}  // namespace Fenra
