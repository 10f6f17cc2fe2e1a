#include "game/ui/widgets/popularity_bar_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/widgets/popularity_rank_sample.h"
#include "game/util/guard.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace Fenra {
namespace {

using namespace Fenra::Prefab;

constexpr float kRingSize = 620;
// The avatar sits on the ring; the badges just outside it.
constexpr float kAvatarRadius = 310;
constexpr float kBadgeRadius = 400;
constexpr float kBadgeSize = 96;

// Badge i at the angle the ring turns to once it has filled i rank segments (the turn is
// counter-clockwise from the top, as barParent's z rotation).
Engine::Vector2 BadgeOffset(int index) {
  const float turn = static_cast<float>(index) * PopularityBar::kRankSegment * 2.0f * std::numbers::pi_v<float>;
  return {-kBadgeRadius * std::sin(turn), kBadgeRadius * std::cos(turn)};
}

PopularityRankSample* AddRankBadge(Engine::Node* ring, int index) {
  Engine::Node* node = AddCenteredNode(ring, "RankBadge" + std::to_string(index), BadgeOffset(index),
                                       {kBadgeSize, kBadgeSize + 40});
  auto* sample = node->AddComponent<PopularityRankSample>();
  Engine::Node* icon = AddPlainImage(node, "Icon", {0, 20}, {kBadgeSize, kBadgeSize}, kUntinted);
  icon->SetActive(false);
  sample->icon = icon->GetComponent<Engine::UI::Image>();
  Engine::Node* point = AddCenteredNode(node, "Point", {0, -50}, {kBadgeSize + 60, 40});
  sample->pointText = AddPlainLabel(point, "", 30, kTextOnDark);
  Engine::Node* completed = AddPlainImage(node, "Completed", {30, -10}, {36, 36}, kGoodPick, kRoundedSprite);
  completed->SetActive(false);
  sample->isCompleted = completed;
  return sample;
}

}  // namespace

PopularityBar* BuildPopularityBar(Engine::Node* screen, float offsetY, int badgeCount) {
  if (screen == nullptr) return Guard::Fail("BuildPopularityBar", "the screen node is missing", nullptr);
  Engine::Node* node = screen->AddChild("PopularityBar");
  Centered(node, {0, offsetY}, {kRingSize, kRingSize});
  auto* bar = node->AddComponent<PopularityBar>();
  AddPlainImage(node, "BarBack", {0, 0}, {kRingSize, kRingSize}, kRingBack, "sprites/levelend/ring_back.png");
  auto* fill = AddPlainImage(node, "BarFill", {0, 0}, {kRingSize, kRingSize}, kAccentOrange,
                             "sprites/levelend/ring_fill.png")
                   ->GetComponent<Engine::UI::Image>();
  fill->SetMaterialFloat(PopularityBar::kFillAmount, 0);
  bar->barFill = fill;

  for (int i = 0; i < badgeCount; ++i) bar->popularityRankSamples.emplace_back(AddRankBadge(node, i));

  Engine::Node* turning = node->AddChild("BarParent");
  Stretch(turning);
  bar->barParent = turning;
  Engine::Node* avatarNode = AddPlainImage(turning, "PlayerAvatar", {0, kAvatarRadius}, {170, 170}, kUntinted);
  bar->playerAvatar = avatarNode->GetComponent<Engine::UI::Image>();
  // The avatar shakes for as long as the ring moves and stands at its own size once it stops.
  UI::Animation::UIAnimation* shake = AddPulseAnimation(avatarNode, 1.12f, 0.3f);
  shake->playLoop = true;
  shake->setFirstStepOnStop = true;
  bar->playerShake = shake;

  // The rank change: a pop of the whole ring, started by the group when the ring pauses.
  Engine::Node* rankChange = node->AddChild("RankChange");
  Stretch(rankChange);
  // Configured while inactive, so that becoming active does not start it.
  rankChange->SetActive(false);
  auto* group = rankChange->AddComponent<UI::Animation::AnimationGroup::AnimationGroup>();
  group->playWhenEnabled = false;
  UI::Animation::AnimationGroup::AnimationGroup::Group pop;
  pop.animations.emplace_back(AddPulseAnimation(fill->GetNode(), 1.08f, 0.6f));
  group->groups.push_back(std::move(pop));
  rankChange->SetActive(true);
  bar->animationGroup = group;
  return bar;
}

}  // namespace Fenra
