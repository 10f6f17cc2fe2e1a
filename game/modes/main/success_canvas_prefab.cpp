/*
 * Assembles the node tree of the level-end screen and wires each part into the SuccessCanvas
 * component that drives it. Small helpers build one panel each and return its component, which the
 * screen or the rating widget keeps as a weak reference. BuildMainSuccessCanvas calls them and
 * connects the two claim buttons to the screen's claim methods. Only construction happens here:
 * the texts are placeholders, and SuccessCanvas fills them in and shows the hidden parts one after
 * another when a level has been completed.
 */
#include "game/modes/main/success_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeletal_graphic.h"
#include "engine/ui/text.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_reward_module.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/widgets/popularity_bar_prefab.h"
#include "game/ui/widgets/rate_module.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;
using Fenra::UI::Base::Button;

// An element of type T on the node that shows with a fade in and a pop, and hides with a fade out.
template <class T>
T* AddFadingElement(Engine::Node* node, float seconds = 0.25f) {
  // The component comes first because the animation helper takes it as an argument. It is used
  // here for plain UIElements as well as for RewardModule and RateModule.
  auto* element = node->AddComponent<T>();
  AddFadeAnimations(node, element, seconds, 0.85f);
  return element;
}

// A coloured button with a label, unclickable until the screen's show completes.
Button* AddClaimButton(Engine::Node* parent, const char* name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, Engine::UI::Text** label) {
  Engine::Node* node = AddCenteredNode(parent, name, offset, size);
  AddButtonFace(node, color);
  // The caption helper takes the button, so the component has to exist before it. The label goes
  // out through the pointer argument, which is written without a check and so must not be null.
  auto* button = node->AddComponent<Button>();
  *label = AddButtonCaption(button, "", 64);
  button->canClick = false;
  return button;
}

RewardModule* AddRewardModule(Engine::Node* screen) {
  Engine::Node* node = AddImage(screen, "RewardModule", {0, -170}, {440, 150}, kRewardPanel);
  auto* reward = AddFadingElement<RewardModule>(node);
  AddPlainImage(node, "CoinIcon", {-120, 0}, {110, 110}, kGold, "sprites/items/coin.png");
  Engine::Node* countNode = AddCenteredNode(node, "Count", {70, 0}, {220, 150});
  // The "0" stands only until RewardModule::Show writes the real coin count.
  reward->countText = AddPlainLabel(countNode, "0", 80, kGold);
  // RunCompletedShow brings the panel up after kRewardDelayMs, once the ring has been told to take
  // in the points.
  node->SetActive(false);
  return reward;
}

// One choice of the rating widget: a panel that fades, the character standing on it and the button
// over both.
struct RateChoice {
  Fenra::UI::UIElement* element = nullptr;
  Engine::UI::SkeletalGraphic* character = nullptr;
  Button* button = nullptr;
};

RateChoice AddRateChoice(Engine::Node* parent, const char* name, Engine::Vector2 offset, Engine::Color face,
                         const char* sprite) {
  RateChoice choice;
  Engine::Node* node = AddImage(parent, name, offset, {140, 110}, face, sprite);
  choice.element = AddFadingElement<Fenra::UI::UIElement>(node);
  Engine::Node* character = AddCenteredNode(node, "Character", {0, 0}, {140, 110});
  choice.character = character->AddComponent<Engine::UI::SkeletalGraphic>();
  // The button sits on the panel node, next to the fading element, and not on the character child.
  choice.button = node->AddComponent<Button>();
  return choice;
}

// A message of the widget that fades in over the choices.
Fenra::UI::UIElement* AddRateMessage(Engine::Node* parent, const char* name, const char* text) {
  Engine::Node* node = AddCenteredNode(parent, name, {0, -40}, {760, 110});
  AddLabelChild(node, "Label", text, 52, kTextOnDark);
  auto* element = AddFadingElement<Fenra::UI::UIElement>(node);
  // The message lies at the same height (-40) as the two choices and is as wide as the whole
  // widget, so it would cover both if it started visible.
  node->SetActive(false);
  return element;
}

RateModule* AddRateModule(Engine::Node* screen) {
  Engine::Node* node = AddCenteredNode(screen, "RateModule", {0, -400}, {760, 200});
  auto* rate = AddFadingElement<RateModule>(node);
  // Inside the 200 high widget the header takes y 20 to 100 and the choices, 110 high around -40,
  // take -95 to 15, so the two rows stay 5 apart.
  Engine::Node* header = AddCenteredNode(node, "Header", {0, 60}, {760, 80});
  AddLabelChild(header, "Label", "Did you like this question?", 48, kTextOnDark);
  rate->headerElement = AddFadingElement<Fenra::UI::UIElement>(header);
  const RateChoice like = AddRateChoice(node, "Like", {-110, -40}, kRewardedButton, "sprites/levelend/like.png");
  const RateChoice dislike =
      AddRateChoice(node, "Dislike", {110, -40}, kPlainButton, "sprites/levelend/dislike.png");
  rate->likeElement = like.element;
  rate->dislikeElement = dislike.element;
  rate->like = like.character;
  rate->dislike = dislike.character;
  rate->likeButton = like.button;
  rate->dislikeButton = dislike.button;
  // These are the same two buttons as likeButton and dislikeButton, so replacing a choice means
  // updating both places.
  rate->disableOnPlayingAnimation = {Engine::WeakRef<Button>(like.button), Engine::WeakRef<Button>(dislike.button)};
  // The listeners hold a weak reference by value: the local ends with this function, and a click
  // that arrives after the widget is gone then does nothing.
  const Engine::WeakRef<RateModule> self(rate);
  like.button->AddClickListener([self] {
    if (RateModule* target = self.Get()) target->OnClickLike();
  });
  dislike.button->AddClickListener([self] {
    if (RateModule* target = self.Get()) target->OnClickDislike();
  });
  rate->thanks = AddRateMessage(node, "Thanks", "Thanks!");
  rate->glad = AddRateMessage(node, "Glad", "Glad you liked it!");
  node->SetActive(false);
  return rate;
}

}  // namespace

SuccessCanvas* BuildMainSuccessCanvas(Engine::Node* parent) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildMainSuccessCanvas", "the screen node is missing");
    return nullptr;
  }
  auto* screen = parent->AddComponent<SuccessCanvas>();

  AddCoverImage(parent, "Background", kUntinted, "sprites/backgrounds/level_end.png");

  Engine::Node* grade = AddCenteredNode(parent, "Grade", {0, 760}, {600, 240});
  // Stays empty until RunCompletedShow writes the grade letter, and remains so when the record has
  // no grade or one outside A to E.
  screen->headerText = AddLabelChild(grade, "Label", "", 200, kGold);
  Engine::Node* points = AddCenteredNode(parent, "Points", {0, 610}, {600, 100});
  screen->pointText = AddLabelChild(points, "Label", "", 72, kTextOnDark);

  screen->popularityBar = BuildPopularityBar(parent, 260);
  RewardModule* reward = AddRewardModule(parent);
  screen->rewardModule = reward;
  // The pulse acts on the reward panel, apart from the fade and pop that show it. SuccessCanvas
  // plays it when a claim is granted, so the feedback appears at the coin count and not at the
  // button.
  screen->showCoinModuleAnimation = AddPulseAnimation(reward->GetNode(), 1.15f, 0.35f);
  screen->rateModule = AddRateModule(parent);

  Engine::UI::Text* rewardedLabel = nullptr;
  // The claim buttons are stacked: this one, 180 high around -640, covers y -730 to -550, and the
  // free one, 140 high around -830, covers -900 to -760. That leaves 30 between them, to be kept
  // when either is moved or resized.
  Button* rewarded =
      AddClaimButton(parent, "RewardedClaimButton", {0, -640}, {640, 180}, kRewardedButton, &rewardedLabel);
  screen->rewardedClaimButton = rewarded;
  screen->rewardedRewardCountText = rewardedLabel;
  // The screen shows the button through this element, not through the Button component; the
  // rewarded button's show is awaited before the free one's starts.
  screen->rewardedClaimButtonUIElement = AddFadingElement<Fenra::UI::UIElement>(rewarded->GetNode());
  screen->rewardedClaimParticleStartPosition = Engine::UI::RectTransform::Of(rewarded->GetNode());

  Engine::UI::Text* claimLabel = nullptr;
  Button* claim = AddClaimButton(parent, "ClaimButton", {0, -830}, {440, 140}, kPlainButton, &claimLabel);
  screen->claimButton = claim;
  screen->baseRewardCountText = claimLabel;
  screen->claimButtonUIElement = AddFadingElement<Fenra::UI::UIElement>(claim->GetNode());
  screen->claimParticleStartPosition = Engine::UI::RectTransform::Of(claim->GetNode());

  const Engine::WeakRef<SuccessCanvas> self(screen);
  // Both listeners end in BeginClaim, which turns down a second claim while one runs or after one
  // was granted, so pressing both buttons cannot grant twice.
  claim->AddClickListener([self] {
    if (SuccessCanvas* target = self.Get()) target->OnClickSubmit();
  });
  rewarded->AddClickListener([self] {
    if (SuccessCanvas* target = self.Get()) target->OnClickRewardedClaim();
  });
  // Hiding the nodes is needed besides canClick: RunCompletedShow makes the buttons clickable at
  // its start, well before it shows their panels.
  rewarded->GetNode()->SetActive(false);
  claim->GetNode()->SetActive(false);
  return screen;
}

}  // namespace Fenra::GameMode::Main
