/*
 * Builds the two header widgets of the main menu in code, the profile plate on the left and the
 * rank plate on the right. Each builder takes an inactive plate from AddPlate, adds the module and
 * its button, creates the images and labels and stores them in the module's fields, and activates
 * the plate last. BuildMainMenuHeader returns both modules so that the caller can reach them.
 */
#include "game/menus/main_menu/main_menu_header_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/main_menu/profile_module.h"
#include "game/menus/main_menu/rank_module.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

// The header row shares the ticket counter's line (110 high, 185 below the top); the two widgets
// take the room left and right of it.
constexpr float kRowY = -185;
constexpr Engine::Vector2 kWidgetSize{340, 110};
// Distance of each plate's centre from the middle of the canvas. With a width of 340 a plate
// reaches from 185 to 525 on its side, which leaves 370 between the two for the ticket counter.
constexpr float kWidgetX = 355;

// Made inactive, so that the widget's enable step finds its parts; the builder activates it.
Engine::Node* AddPlate(Engine::Node* canvas, const char* name, float x) {
  Engine::Node* node = canvas->AddChild(name);
  node->SetActive(false);
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, {x, kRowY}, kWidgetSize);
  Prefab::AddButtonFace(node, Prefab::kCounterPlate);
  return node;
}

ProfileModule* BuildProfile(Engine::Node* canvas) {
  Engine::Node* node = AddPlate(canvas, "ProfileModule", -kWidgetX);
  auto* profile = node->AddComponent<ProfileModule>();
  // The click listener keeps a weak reference and looks the module up at the press, so a press
  // after the module is gone does nothing.
  const Engine::WeakRef<ProfileModule> target(profile);
  node->AddComponent<UI::Base::Button>()->AddClickListener([target] {
    if (ProfileModule* module = target.Get()) module->OnClickShowProfile();
  });
  Engine::Node* avatar = Prefab::AddPlainImage(node, "Avatar", {-112, 0}, {96, 96}, Prefab::kUntinted, "Avatars/Mini/0");
  profile->avatar = avatar->GetComponent<Engine::UI::Image>();
  // A child of the avatar, so its offset counts from the avatar's centre and it moves along with
  // it.
  Engine::Node* badge = Prefab::AddPlainImage(avatar, "Badge", {36, -32}, {48, 48}, Prefab::kUntinted, "Badges/Micro/0");
  profile->badge = badge->GetComponent<Engine::UI::Image>();
  profile->usernameText = Prefab::AddPlainLabelAt(node, "Username", {54, 0}, {212, 80}, "", 36, Prefab::kTextOnDark);
  // Must stay after the field assignments: activation runs the module's enable step, which would
  // otherwise meet empty references.
  node->SetActive(true);
  return profile;
}

RankModule* BuildRank(Engine::Node* canvas) {
  Engine::Node* node = AddPlate(canvas, "RankModule", kWidgetX);
  auto* rank = node->AddComponent<RankModule>();
  const Engine::WeakRef<RankModule> target(rank);
  node->AddComponent<UI::Base::Button>()->AddClickListener([target] {
    if (RankModule* module = target.Get()) module->OnClick();
  });

  Engine::Node* badge = Prefab::AddPlainImage(node, "Badge", {-130, 0}, {72, 72}, Prefab::kUntinted, "Badges/Small/0");
  rank->badgeIcon = badge->GetComponent<Engine::UI::Image>();
  // The two badges stand 130 either side of the centre, the present rank on the left and the next
  // on the right, with the name and the bar between them. Their sprites are starting values.
  Engine::Node* nextBadge = Prefab::AddPlainImage(node, "NextBadge", {130, 0}, {72, 72}, Prefab::kUntinted, "Badges/Small/1");
  rank->nextBadgeIcon = nextBadge->GetComponent<Engine::UI::Image>();
  // A rank's name, in the player's language.
  rank->rankNameText = Prefab::AddPlainLabelAt(node, "RankName", {0, 28}, {180, 44}, "", 30, Prefab::kTextOnDark);

  // The bar: a track whose fill covers the slider's value from the left, with the points on it.
  Engine::Node* bar = Prefab::AddPlainImage(node, "Slider", {0, -18}, {180, 36}, Prefab::kRingBack, Prefab::kRoundedSprite);
  auto* slider = bar->AddComponent<Engine::UI::Slider>();
  // Progress is a fraction, and whole numbers would round it to an empty or a full bar.
  slider->SetWholeNumbers(false);
  rank->slider = slider;
  Engine::Node* fill = bar->AddChild("Fill");
  RectTransform* fillRect = RectTransform::Of(fill);
  // Both horizontal anchors start at 0 with no extra size, so the fill has no width until the
  // slider reports a value.
  fillRect->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  auto* fillImage = fill->AddComponent<Engine::UI::Image>();
  fillImage->SetColor(Prefab::kAccentOrange);
  fillImage->SetSprite(Prefab::kRoundedSprite);
  // The fill is decoration and stays out of hit testing.
  fillImage->SetRaycastTarget(false);
  const Engine::WeakRef<RectTransform> fillTarget(fillRect);
  // Moving the right anchor stretches the fill: a value of 0.25 covers a quarter of the 180 wide
  // track, which is 45. The listener runs on changes, so the fill follows the slider without the
  // module touching it.
  slider->AddValueChangedListener([fillTarget](float value) {
    if (RectTransform* rect = fillTarget.Get()) rect->SetAnchorMax({value, 1});
  });
  rank->pointText = Prefab::AddPlainLabelAt(bar, "Points", {0, 0}, {180, 36}, "0/100", 26, Prefab::kTextOnDark);

  // A waiting rank reward: the current badge keeps pulsing, and sits back at its size once claimed.
  UI::Animation::UIAnimation* pulse = Prefab::AddPulseAnimation(badge, 1.2f, 0.8f);
  // The pulse repeats until it is stopped; it is set up here but not started.
  pulse->playLoop = true;
  pulse->setFirstStepOnStop = true;
  rank->hasRewardAnimation = pulse;

  // Marked while the plate is still inactive, so the tutorial part is in place before the widget
  // is enabled.
  TutorialPart::Mark(node, TutorialPartIds::RankWidget);
  node->SetActive(true);
  return rank;
}

}  // namespace

MainMenuHeaderParts BuildMainMenuHeader(Engine::Node* canvas) {
  // Without a canvas nothing is built and the caller gets default parts, so it has to allow for
  // missing modules.
  if (canvas == nullptr) return Guard::Fail("BuildMainMenuHeader", "the canvas is missing", MainMenuHeaderParts{});
  MainMenuHeaderParts parts;
  parts.profileModule = BuildProfile(canvas);
  parts.rankModule = BuildRank(canvas);
  return parts;
}

}  // namespace Fenra
