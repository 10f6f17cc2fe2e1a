/*
 * Builds the race button's node tree in code and stores its labels, badges and animations in the
 * component's fields, through which the component drives them at run time. The root carries the
 * face, the tap listener and the entrance and click animations, while the idle animations sit on
 * child nodes. The place group, its badges, the bubble and finally the root itself are left
 * inactive, and the component activates each when its state calls for it.
 */
#include "game/menus/main_menu/rivazezeruverezur_button_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <array>
#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

// The badge colours of the five places: gold, silver, bronze, then two plain ones.
constexpr std::array<Engine::Color, RivaZezEruverezurButton::kPlaces> kPlaceColors{{
    {1.0f, 0.80f, 0.18f, 1},
    {0.78f, 0.80f, 0.86f, 1},
    {0.80f, 0.52f, 0.28f, 1},
    {0.42f, 0.60f, 0.92f, 1},
    {0.50f, 0.52f, 0.60f, 1},
}};
constexpr Engine::Color kRaceFace{0.56f, 0.24f, 0.78f, 1};

// A pulse that repeats until it is stopped.
UI::Animation::UIAnimation* AddLoopingPulse(Engine::Node* node, float peak, float seconds) {
  UI::Animation::UIAnimation* pulse = Prefab::AddPulseAnimation(node, peak, seconds);
  pulse->playLoop = true;
  return pulse;
}

}  // namespace

RivaZezEruverezurButton* BuildRivaZezEruverezurButton(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildRivaZezEruverezurButton", "the parent is missing", nullptr);
  Engine::Node* node = Prefab::AddCenteredNode(parent, "RivaZezEruverezurButton", {0, 250}, {560, 170});
  Prefab::AddButtonFace(node, kRaceFace);
  auto* race = node->AddComponent<RivaZezEruverezurButton>();
  // The listener captures a weak reference and starts the click as a task of the button, so a tap
  // does nothing once the component is gone.
  const Engine::WeakRef<RivaZezEruverezurButton> target(race);
  node->AddComponent<UI::Base::Button>()->AddClickListener([target] {
    if (RivaZezEruverezurButton* button = target.Get()) button->StartTask(button->OnClick());
  });
  // Grows the root from nothing to full size in 0.4 seconds, overshooting slightly because of
  // OutBack. It ends at scale 1, which matters because Show sets the root to zero beforehand.
  race->showAnimation = Prefab::AddScaleAnimation(node, {0, 0, 0}, {1, 1, 1}, 0.4f, Engine::Tweening::Ease::OutBack);
  race->onClickAnimation = Prefab::AddPulseAnimation(node, 0.92f, 0.2f);

  // The race's mark: a perfect answer, breathing while the race can be joined.
  Engine::Node* icon = Prefab::AddPlainImage(node, "Icon", {-200, 0}, {120, 120}, Prefab::kUntinted,
                                             "Items/PerfectAnswer_Big");
  // The pulse sits on the icon, not on the root, so its scaling does not fight with the entrance
  // and click animations there.
  race->readyAnimation = AddLoopingPulse(icon, 1.12f, 0.9f);

  Engine::Node* timer = Prefab::AddCenteredNode(node, "Timer", {20, 0}, {300, 120});
  race->timerText = Prefab::AddPlainLabel(timer, "", 60, Prefab::kTextOnDark);
  auto* loop = timer->AddComponent<UI::Animation::AnimationGroup::AnimationGroup>();
  // The loop must not start merely because the node becomes active: SwitchAnimations starts it
  // when the room is PLAYING.
  loop->playWhenEnabled = false;
  loop->playLoop = true;
  loop->loopDelay = 400;
  loop->groups.push_back({{Prefab::AddPulseAnimation(timer, 1.08f, 0.6f)}, {}, 0});
  race->loopAnimations = loop;

  Engine::Node* rank = Prefab::AddCenteredNode(node, "Rank", {210, 0}, {110, 110});
  // Names count from 1 and indexes from 0: place 0 becomes "Place1" in the first colour. The
  // badges must be pushed in this order, since ShowPlace compares the player's rank with the index
  // in placeBadges.
  for (int place = 0; place < RivaZezEruverezurButton::kPlaces; ++place) {
    Engine::Node* badge = Prefab::AddPlainImage(rank, "Place" + std::to_string(place + 1), {0, 0}, {110, 110},
                                                kPlaceColors[static_cast<std::size_t>(place)], Prefab::kRoundedSprite);
    badge->SetActive(false);
    race->placeBadges.push_back(badge);
  }
  Engine::Node* rankLabel = Prefab::AddCenteredNode(rank, "Label", {0, 0}, {110, 110});
  race->rankText = Prefab::AddPlainLabel(rankLabel, "", 56, Prefab::kTextOnLight);
  // Pulses the whole group, so the label and whichever badge is active move together.
  race->completedAnimation = AddLoopingPulse(rank, 1.15f, 0.7f);
  race->rankParent = rank;
  // UpdateContent activates the group for any status other than READY.
  rank->SetActive(false);

  // The bubble that tells the race's level, above the face.
  Engine::Node* bubble =
      Prefab::AddPlainImage(node, "LevelRequirement", {0, 150}, {520, 110}, Prefab::kSpeechBubble, Prefab::kRoundedSprite);
  Engine::Node* bubbleLabel = Prefab::AddCenteredNode(bubble, "Label", {0, 0}, {500, 100});
  race->levelRequirementText = Prefab::AddPlainLabel(bubbleLabel, "", 44, Prefab::kTextOnLight);
  race->levelRequirementAnimation = Prefab::AddScaleAnimation(bubble, {0, 0, 0}, {1, 1, 1}, 0.3f,
                                                              Engine::Tweening::Ease::OutBack);
  // Stays inactive until a tap below the required level; RunClick then activates it and plays its
  // scale animation.
  bubble->SetActive(false);

  // The root has to start inactive: Show returns early on an active node, so otherwise the
  // entrance and the first texts would be skipped.
  node->SetActive(false);
  return race;
}

}  // namespace Fenra
