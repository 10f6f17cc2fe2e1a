/*
 * Builds the race screen's node tree in code and wires it to its RivaZezEruverezur module.
 * BuildRaceScreen makes one layer canvas, puts the module on it and runs four page builders. Each
 * builder hangs a page under the canvas, stores the labels and animations in the module, and puts
 * the buttons and the page element into the returned RaceParts. Button presses travel back through
 * Call to the module's methods. All four pages are left inactive, so the finished screen shows
 * nothing until a page is activated.
 */
#include "game/modes/race/race_prefab.h"

#include "engine/node.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/modes/race/rivazezeruverezur.h"
#include "game/modes/race/rivazezeruverezur_player.h"
#include "game/modes/race/rivazezeruverezur_rules.h"
#include "game/ui/animation/anchored_position_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra::UI::Modules {
namespace {

namespace Kit = Fenra::Prefab;
using Engine::Node;
using Engine::Vector2;
using Animation::UIAnimation;

// Above the main menu and the quit prompt, below the shop, the offers, the notice and the overlay.
constexpr int kSortingOrder = 105;
constexpr const char* kCoinSprite = "sprites/Items/Coin_Small.png";
constexpr const char* kPopularitySprite = "sprites/Items/PopularityPoint_Small.png";
constexpr const char* kPerfectSprite = "sprites/Items/PerfectAnswer_Small.png";
constexpr float kPopSeconds = 0.3f;
constexpr float kRowHeight = 220;
// The distance between the centres of two neighbouring rows, not the space between them: rows 220
// high placed 230 apart leave 10 free. It must stay above kRowHeight or the rows overlap.
constexpr float kRowGap = 230;

// Places count from 0 here, so the winner's badge is place_0.png, while the rank label of a row
// starts out as "1".
std::string PlaceBadgeSprite(int place) { return "sprites/race/place_" + std::to_string(place) + ".png"; }

using Kit::AddLabelAt;
using Kit::AddPlainLabelAt;

// A page: a full-screen layer with a dim and a white panel, shown and hidden with a fade.
struct Page {
  Node* node = nullptr;
  // The parent for the page's content. The builders give their offsets relative to this panel, not
  // to the full-screen node.
  Node* panel = nullptr;
  // The fading element on the page's node; the module and RaceParts both keep it as their handle
  // to the page.
  UIElement* element = nullptr;
};

Page AddPage(Node* root, const char* name, Vector2 panelSize) {
  Page page;
  page.node = root->AddChild(name);
  Kit::Stretch(page.node);
  page.node->AddComponent<Engine::UI::GraphicRaycaster>();
  page.element = Kit::MakeFadingElement(page.node);
  // The dim goes in before the panel so that it stays behind it; added afterwards, it would lie
  // over the page's content.
  Kit::AddCoverImage(page.node, "Dim", Kit::kPopupDim);
  page.panel = Kit::AddImage(page.node, "Panel", {0, 0}, panelSize, Kit::kPanelWhite, Kit::kRoundedSprite);
  return page;
}

// Action is a template parameter so that the closure returned by Call, whose type has no name, can
// be passed straight on to the click listener.
template <class Action>
Base::Button* AddButton(Node* parent, const char* name, Vector2 offset, Vector2 size, Engine::Color color,
                        std::string caption, float fontSize, Action action) {
  Node* node = Kit::AddCenteredNode(parent, name, offset, size);
  auto* button = Kit::MakeCaptionedButton(node, color, std::move(caption), fontSize);
  button->AddClickListener(std::move(action));
  return button;
}

// One badge per place, all at the same spot under the parent.
std::vector<Engine::WeakRef<Node>> AddPlaceBadges(Node* parent, Vector2 offset, Vector2 size) {
  std::vector<Engine::WeakRef<Node>> badges;
  // The index in the list is the place: entry 0 is the node "Badge0" with the sprite of place 0.
  // None is hidden here, so until the holder of the list picks one they all lie on top of each
  // other.
  for (int place = 0; place < RaceRules::kPlaceCount; ++place) {
    badges.emplace_back(Kit::AddPlainImage(parent, "Badge" + std::to_string(place), offset, size, Kit::kUntinted,
                                           PlaceBadgeSprite(place)));
  }
  return badges;
}

// Calls the module's operation while the module lives.
auto Call(RivaZezEruverezur* module, void (RivaZezEruverezur::*operation)()) {
  // A button's listener can outlive the module, and a captured raw pointer would then dangle. The
  // weak reference is resolved at each press, and a press after the module is gone does nothing.
  const Engine::WeakRef<RivaZezEruverezur> target(module);
  return [target, operation] {
    if (RivaZezEruverezur* self = target.Get()) (self->*operation)();
  };
}

UIAnimation* AddPop(Node* node) {
  // Only x and y grow from 0 to 1, while z stays 1. OutBack carries the scale a little past full
  // size before it settles, which gives the pop its bounce.
  return Kit::AddScaleAnimation(node, {0, 0, 1}, {1, 1, 1}, kPopSeconds, Engine::Tweening::Ease::OutBack);
}

// The mirror of AddPop over the same time, but with the helper's default ease in place of the
// overshoot.
UIAnimation* AddShrink(Node* node) { return Kit::AddScaleAnimation(node, {1, 1, 1}, {0, 0, 1}, kPopSeconds); }

// A button that pops in when its page brings it and pulses when pressed.
struct PoppingButton {
  Base::Button* button = nullptr;
  Node* node = nullptr;
  UIAnimation* show = nullptr;
  UIAnimation* click = nullptr;
};

template <class Action>
PoppingButton AddPoppingButton(Node* parent, const char* name, Vector2 offset, Vector2 size, Engine::Color color,
                               std::string caption, float fontSize, Action action) {
  // Gathers the pieces because the callers split them up: the button goes to RaceParts, while the
  // node and the two animations go to the module.
  PoppingButton made;
  made.button = AddButton(parent, name, offset, size, color, std::move(caption), fontSize, std::move(action));
  made.node = made.button->GetNode();
  made.show = AddPop(made.node);
  made.click = Kit::AddPulseAnimation(made.node, 0.92f, 0.2f);
  return made;
}

// Moves the node from one marker to the other; the markers have the node's size.
UIAnimation* AddMove(Node* node, Node* from, Node* to, float seconds) {
  auto* move = node->AddComponent<Animation::AnchoredPositionAnimation>();
  // Step 0 gives just the starting marker and keeps its default time and ease. Step 1 gives the
  // destination and carries the duration and ease of the whole trip. The targets are marker
  // transforms rather than fixed numbers, so both markers must be built before this is called.
  move->steps.resize(2);
  move->steps[0].reference = Engine::UI::RectTransform::Of(from);
  move->steps[1].reference = Engine::UI::RectTransform::Of(to);
  move->steps[1].time = seconds;
  move->steps[1].ease = Engine::Tweening::Ease::OutCubic;
  return move;
}

// A clock face with its hand (turned about its foot) and the remaining-time label beside it.
void AddClock(Node* panel, RivaZezEruverezur* module, Vector2 offset) {
  Node* clock = Kit::AddPlainImage(panel, "Clock", offset, {130, 130}, Kit::kCounterPlate, Kit::kRoundedSprite);
  Node* pin = clock->AddChild("ClockPin");
  // Both anchors sit at the centre of the face, and the pivot is the middle of the hand's lower
  // edge, so a rotation swings the hand about the centre. At 52 long in a face whose half width is
  // 65, the tip stays 13 short of the edge.
  Engine::UI::RectTransform::Of(pin)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {12, 52});
  pin->AddComponent<Engine::UI::Image>()->SetColor(Kit::kAccentOrange);
  pin->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  // The pin and the label are appended together, so equal indices in clockPins and timerTexts
  // belong to the same clock. The join page adds its pair first and the race page second; a clock
  // added without one of the two would shift the pairing.
  module->clockPins.emplace_back(Engine::UI::RectTransform::Of(pin));
  module->timerTexts.emplace_back(AddPlainLabelAt(panel, "TimerText", {offset.x + 260, offset.y}, {360, 110}, "00:00",
                                                  64, Kit::kTextOnLight));
}

RivaZezEruverezurPlayer* BuildRow(Node* panel, int index, float y) {
  Node* node = Kit::AddCenteredNode(panel, "Row" + std::to_string(index), {0, y}, {940, kRowHeight});
  auto* row = node->AddComponent<RivaZezEruverezurPlayer>();
  row->userBG = Kit::AddPlainImage(node, "UserBG", {0, 0}, {940, kRowHeight}, Kit::kShopSection, Kit::kRoundedSprite);
  // Covers exactly the same area as UserBG and is added after it. Both start active, and the row
  // component keeps a reference to each.
  row->currentPlayerBG =
      Kit::AddPlainImage(node, "CurrentPlayerBG", {0, 0}, {940, kRowHeight}, Kit::kCardHighlight, Kit::kRoundedSprite);
  row->rankBadges = AddPlaceBadges(node, {-390, 0}, {120, 120});
  // Placed over the badges with the same offset and size, so the number and a badge share one
  // spot.
  row->rankText = AddPlainLabelAt(node, "RankText", {-390, 0}, {120, 120}, "1", 56, Kit::kTextOnDark);
  Node* avatar = Kit::AddPlainImage(node, "Avatar", {-240, 0}, {150, 150}, Kit::kUntinted, "sprites/Avatars/Selection/0.png");
  row->avatar = avatar->GetComponent<Engine::UI::Image>();
  row->nameText = AddPlainLabelAt(node, "NameText", {20, 50}, {440, 70}, "?", 44, Kit::kTextOnLight);

  Node* bar = Kit::AddPlainImage(node, "Slider", {20, -35}, {440, 40}, Kit::kRingBack, Kit::kRoundedSprite);
  auto* slider = bar->AddComponent<Engine::UI::Slider>();
  // Fractional values are allowed, so the bar can stand between two whole steps.
  slider->SetWholeNumbers(false);
  row->slider = slider;
  Node* count = Kit::AddPlainImage(node, "PerfectCount", {270, -35}, {110, 64}, Kit::kPerfectPick, Kit::kRoundedSprite);
  Kit::AddPlainImage(count, "Icon", {-30, 0}, {44, 44}, Kit::kUntinted, kPerfectSprite);
  row->perfectCountText = AddPlainLabelAt(count, "PerfectCountText", {20, 0}, {60, 60}, "0", 36, Kit::kTextOnLight);
  // The icon and the number are both children of this node, so switching it off hides them
  // together.
  row->perfectCountParent = count;

  // Both rewards hang under one empty node so that a single pop animation scales the icons and
  // amounts together.
  Node* rewards = Kit::AddCenteredNode(node, "Rewards", {390, 0}, {150, 180});
  Kit::AddPlainImage(rewards, "CoinIcon", {-40, 40}, {56, 56}, Kit::kUntinted, kCoinSprite);
  row->coinRewardText = AddPlainLabelAt(rewards, "CoinRewardText", {30, 40}, {90, 60}, "0", 38, Kit::kTextOnLight);
  Kit::AddPlainImage(rewards, "PopularityIcon", {-40, -40}, {56, 56}, Kit::kUntinted, kPopularitySprite);
  row->popularityRewardText =
      AddPlainLabelAt(rewards, "PopularityRewardText", {30, -40}, {90, 60}, "0", 38, Kit::kTextOnLight);
  row->showRewardsAnimation = AddPop(rewards);
  // Starts at the pop's first scale, so the rewards stay invisible until showRewardsAnimation
  // plays. Without this line they would show at full size from the start.
  Engine::UI::RectTransform::Of(rewards)->SetLocalScale({0, 0, 1});
  return row;
}

void BuildJoinPage(Node* root, RivaZezEruverezur* module, RaceParts& parts) {
  const Page page = AddPage(root, "JoinPage", {940, 1400});
  Node* panel = page.panel;
  AddLabelAt(panel, "Title", {0, 590}, {800, 130}, "Race", 84, Kit::kTextOnLight);
  AddClock(panel, module, {-160, 400});
  module->joinMaxScoreText =
      AddPlainLabelAt(panel, "MaxScoreText", {0, 170}, {820, 240}, "", 52, Kit::kBodyText);
  Node* reward = Kit::AddPlainImage(panel, "FirstPlaceReward", {0, -110}, {760, 220}, Kit::kRewardPanel, Kit::kRoundedSprite);
  Kit::AddPlainImage(reward, "Badge", {-280, 0}, {150, 150}, Kit::kUntinted, PlaceBadgeSprite(0));
  Kit::AddPlainImage(reward, "CoinIcon", {-120, 0}, {90, 90}, Kit::kUntinted, kCoinSprite);
  // A list rather than a single field; this builder adds the one entry, for the first place's
  // coins. The popularity label below is stored the same way.
  module->coinRewardTexts.emplace_back(
      AddPlainLabelAt(reward, "CoinRewardText", {0, 0}, {140, 100}, "0", 60, Kit::kTextOnDark));
  Kit::AddPlainImage(reward, "PopularityIcon", {130, 0}, {90, 90}, Kit::kUntinted, kPopularitySprite);
  module->popularityRewardTexts.emplace_back(
      AddPlainLabelAt(reward, "PopularityRewardText", {260, 0}, {160, 100}, "0", 60, Kit::kTextOnDark));
  parts.joinButton = AddButton(panel, "JoinButton", {0, -420}, {600, 170}, Kit::kRewardedButton, "Join", 72,
                               Call(module, &RivaZezEruverezur::OnClickJoin));
  module->joinButtonClickAnimation = Kit::AddPulseAnimation(parts.joinButton->GetNode(), 0.92f, 0.2f);
  // The join and race pages both append their Close button, so backButtons holds the join page's
  // at index 0 and the race page's at index 1. Both lead to the same OnClickBack.
  parts.backButtons.push_back(AddButton(panel, "BackButton", {0, -600}, {360, 120}, Kit::kSecondaryButton, "Close",
                                        52, Call(module, &RivaZezEruverezur::OnClickBack)));
  module->joinPage = page.element;
  parts.joinPage = page.element;
  page.node->SetActive(false);
}

void BuildRacePage(Node* root, RivaZezEruverezur* module, RaceParts& parts) {
  const Page page = AddPage(root, "RacePage", {1000, 1780});
  Node* panel = page.panel;
  AddLabelAt(panel, "Title", {0, 810}, {800, 120}, "Race", 80, Kit::kTextOnLight);
  AddClock(panel, module, {-160, 680});
  module->raceMaxScoreText = AddPlainLabelAt(panel, "MaxScoreText", {0, 555}, {920, 120}, "", 42, Kit::kBodyText);
  for (int i = 0; i < RaceRules::kPlaceCount; ++i) {
    // Row 0 is centred at y 370, row 1 at 140, and so on downwards. A fifth row would end at -660,
    // just above the Play button's top edge at -700; a sixth would run into the button. Check this
    // before raising kPlaceCount or the row sizes.
    RivaZezEruverezurPlayer* row = BuildRow(panel, i, 370 - kRowGap * static_cast<float>(i));
    // The module and RaceParts receive the rows in the same order, so an index means the same row
    // in both lists.
    module->players.emplace_back(row);
    parts.rows.push_back(row);
  }
  parts.playButton = AddButton(panel, "PlayButton", {0, -770}, {460, 140}, Kit::kAccentOrange, "Play", 64,
                               Call(module, &RivaZezEruverezur::OnClickPlay));
  parts.infoButton = AddButton(panel, "InfoButton", {-390, -770}, {120, 120}, Kit::kPrimaryButton, "?", 64,
                               Call(module, &RivaZezEruverezur::OnClickInfo));
  parts.backButtons.push_back(AddButton(panel, "BackButton", {370, -770}, {200, 120}, Kit::kSecondaryButton, "Close",
                                        44, Call(module, &RivaZezEruverezur::OnClickBack)));
  module->racePage = page.element;
  parts.racePage = page.element;
  page.node->SetActive(false);
}

// A reward of the complete page: it pops in where the badges end and moves to its own place.
void AddCompleteReward(Node* panel, Vector2 start, const std::string& name, const char* sprite, float x,
                       Engine::WeakRef<Engine::UI::Text>& label, Engine::WeakRef<Node>& parent,
                       RivaZezEruverezur::AnimationRef& show, RivaZezEruverezur::AnimationRef& position) {
  // The markers are empty nodes with the holder's size that serve just as end points for the move.
  // The holder is created exactly on the start marker, so it pops in there and does not jump when
  // the move begins.
  Node* from = Kit::AddCenteredNode(panel, name + "StartMarker", start, {320, 140});
  Node* to = Kit::AddCenteredNode(panel, name + "EndMarker", {x, -200}, {320, 140});
  Node* holder = Kit::AddPlainImage(panel, name, start, {320, 140}, Kit::kRewardPanel, Kit::kRoundedSprite);
  Kit::AddPlainImage(holder, "Icon", {-95, 0}, {100, 100}, Kit::kUntinted, sprite);
  // The last four parameters are references to the caller's own module fields. One call fills the
  // coin set and another the popularity set, so the arguments must be passed in matching order:
  // text, parent, show, position.
  label = AddPlainLabelAt(holder, "Text", {50, 0}, {190, 110}, "0", 64, Kit::kTextOnDark);
  parent = holder;
  show = AddPop(holder);
  position = AddMove(holder, from, to, 0.4f);
}

void BuildCompletePage(Node* root, RivaZezEruverezur* module, RaceParts& parts) {
  const Page page = AddPage(root, "CompletePage", {940, 1500});
  Node* panel = page.panel;
  module->completeHeaderText = AddPlainLabelAt(panel, "HeaderText", {0, 600}, {860, 150}, "", 88, Kit::kTextOnLight);
  module->completeHeaderShowAnimation = AddPop(module->completeHeaderText.Get()->GetNode());
  module->completeRankText = AddPlainLabelAt(panel, "RankText", {0, 450}, {860, 110}, "", 60, Kit::kBodyText);
  module->completeRankShowAnimation = AddPop(module->completeRankText.Get()->GetNode());

  // Where the badges come in and where they hand over to the rewards.
  module->completeBadgeStartPosition = {0, 170};
  module->completeBadgeEndPosition = {0, -60};
  // The markers and the badge group take their places from the two module fields, so those must be
  // assigned first. The move reads the markers, not the fields: changing a field later does not
  // change the path of this animation.
  Node* badgeStart = Kit::AddCenteredNode(panel, "BadgeStartMarker", module->completeBadgeStartPosition, {300, 300});
  Node* badgeEnd = Kit::AddCenteredNode(panel, "BadgeEndMarker", module->completeBadgeEndPosition, {300, 300});
  Node* badges = Kit::AddCenteredNode(panel, "Badges", module->completeBadgeStartPosition, {300, 300});
  module->completeBadges = AddPlaceBadges(badges, {0, 0}, {300, 300});
  module->completeBadgesParent = badges;
  // The three animations act on the shared parent, so whichever badge is visible is popped in,
  // moved and shrunk without its own animation. The move lasts 0.45 seconds and goes from y 170
  // down to y -60.
  module->completeBadgesShowAnimation = AddPop(badges);
  module->completeBadgesPositionAnimation = AddMove(badges, badgeStart, badgeEnd, 0.45f);
  module->completeBadgesHideAnimation = AddShrink(badges);

  // Both rewards start at the badges' end position, one over the other, and then part to x -200
  // and 200. Being 320 wide, they end up spanning -360 to -40 and 40 to 360, with 80 between them.
  AddCompleteReward(panel, module->completeBadgeEndPosition, "CoinReward", kCoinSprite, -200,
                    module->completeCoinRewardText, module->completeCoinParent, module->completeCoinShowAnimation,
                    module->completeCoinPositionAnimation);
  AddCompleteReward(panel, module->completeBadgeEndPosition, "PopularityReward", kPopularitySprite, 200,
                    module->completePopularityRewardText, module->completePopularityParent,
                    module->completePopularityShowAnimation, module->completePopularityPositionAnimation);

  // The built-in caption is left empty because this button needs two lines: "Claim x2" at y 40,
  // and the coin icon with its amount at y -40. These are children of the button's node, so they
  // scale along with its pop and pulse.
  const PoppingButton rewarded =
      AddPoppingButton(panel, "RewardedClaimButton", {0, -430}, {600, 180}, Kit::kRewardedButton, "", 40,
                       Call(module, &RivaZezEruverezur::OnClickRewardedClaim));
  parts.rewardedClaimButton = rewarded.button;
  AddLabelAt(rewarded.node, "Caption", {0, 40}, {560, 80}, "Claim x2", 52, Kit::kTextOnDark);
  Kit::AddPlainImage(rewarded.node, "CoinIcon", {-70, -40}, {70, 70}, Kit::kUntinted, kCoinSprite);
  module->completedRewardedCountText =
      AddPlainLabelAt(rewarded.node, "CountText", {40, -40}, {160, 80}, "0", 56, Kit::kTextOnDark);
  module->completeRewardedClaimButton = rewarded.node;
  module->completeRewardedShowAnimation = rewarded.show;
  module->completeRewardedClickAnimation = rewarded.click;

  const PoppingButton claim = AddPoppingButton(panel, "ClaimButton", {0, -620}, {420, 130}, Kit::kPlainButton, "Claim",
                                               56, Call(module, &RivaZezEruverezur::OnClickClaim));
  parts.claimButton = claim.button;
  module->completeClaimButton = claim.node;
  module->completeClaimShowAnimation = claim.show;
  module->completeClaimClickAnimation = claim.click;

  module->completePage = page.element;
  parts.completePage = page.element;
  page.node->SetActive(false);
}

void BuildTimeOutPage(Node* root, RivaZezEruverezur* module, RaceParts& parts) {
  const Page page = AddPage(root, "TimeOutPage", {900, 1150});
  Node* panel = page.panel;
  module->timeOutHeaderText = AddLabelAt(panel, "HeaderText", {0, 430}, {820, 150}, "Time's up!", 88, Kit::kTextOnLight);
  module->timeOutHeaderShowAnimation = AddPop(module->timeOutHeaderText.Get()->GetNode());
  Node* badges = Kit::AddCenteredNode(panel, "Badges", {0, 140}, {260, 260});
  // The badges share a holder as on the complete page, but no animation is attached to it here;
  // within this panel, just the header and the OK button have their own.
  module->timeOutRankBadges = AddPlaceBadges(badges, {0, 0}, {260, 260});
  module->timeOutRankText = AddPlainLabelAt(panel, "RankText", {0, -110}, {820, 110}, "", 60, Kit::kBodyText);
  const PoppingButton ok = AddPoppingButton(panel, "OkButton", {0, -400}, {420, 140}, Kit::kPrimaryButton, "OK", 64,
                                            Call(module, &RivaZezEruverezur::OnClickTimeOutOK));
  parts.timeOutOkButton = ok.button;
  module->timeOutOkButton = ok.node;
  module->timeOutOkButtonShowAnimation = ok.show;
  module->timeOutOkButtonClickAnimation = ok.click;
  module->timeOutPage = page.element;
  parts.timeOutPage = page.element;
  page.node->SetActive(false);
}

}  // namespace

RaceParts BuildRaceScreen(Engine::Node* parent) {
  // Without a parent nothing is built: the failure is reported through Guard and the caller gets a
  // default RaceParts.
  if (parent == nullptr) return Guard::Fail("BuildRaceScreen", "the parent is missing", RaceParts{});
  RaceParts parts;
  parts.root = Kit::AddLayerCanvas(parent, "RivaZezEruverezurCanvas", kSortingOrder);
  // The module must exist before the pages, since the builders write into its fields and bind the
  // buttons to it.
  parts.module = parts.root->AddComponent<RivaZezEruverezur>();
  // The order matters beyond layout: the join page's clock and Close button come first in the
  // shared lists because its builder runs before the race page's.
  BuildJoinPage(parts.root, parts.module, parts);
  BuildRacePage(parts.root, parts.module, parts);
  BuildCompletePage(parts.root, parts.module, parts);
  BuildTimeOutPage(parts.root, parts.module, parts);
  return parts;
}

}  // namespace Fenra::UI::Modules
