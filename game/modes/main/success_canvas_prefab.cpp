#include "game/modes/main/success_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/success_canvas.h"
#include "game/modes/main/success_canvas_reward_module.h"
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/ui/widgets/popularity_bar.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/widgets/rate_module.h"
#include "game/ui/animation/canvas_group_fade_animation.h"
#include "game/ui/base/button.h"

#include <string>

namespace Fenra::GameMode::Main {
namespace {

using namespace WidgetPrefabKit;
using Fenra::UI::Base::Button;

constexpr Engine::Color kBackground{1, 1, 1, 1};
constexpr Engine::Color kWhite{1, 1, 1, 1};
constexpr Engine::Color kGold{1.0f, 0.80f, 0.22f, 1};
constexpr Engine::Color kPanel{0.18f, 0.22f, 0.38f, 1};
constexpr Engine::Color kRewarded{0.22f, 0.70f, 0.36f, 1};
constexpr Engine::Color kPlain{0.40f, 0.44f, 0.58f, 1};
constexpr Engine::Color kRingBack{0.25f, 0.28f, 0.45f, 1};
constexpr Engine::Color kRingFill{0.98f, 0.56f, 0.20f, 1};

// An element of type T on the node that shows with a fade in and a pop, and hides with a fade out.
template <class T>
T* AddFadingElement(Engine::Node* node, float seconds = 0.25f) {
  auto* element = node->AddComponent<T>();
  AddFadeAnimations(node, element, seconds, 0.85f);
  return element;
}

// A coloured button with a label, unclickable until the screen's show completes.
Button* AddClaimButton(Engine::Node* parent, const char* name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, Engine::UI::Text** label) {
  Engine::Node* node = AddImage(parent, name, offset, size, color, Fenra::ScreenPrefab::kRoundedSprite);
  auto* button = node->AddComponent<Button>();
  *label = AddLabel(node, "Label", "", 64, kWhite);
  Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  look.text = *label;
  button->SetStates({look});
  button->canClick = false;
  return button;
}

PopularityBar* AddPopularityBar(Engine::Node* screen) {
  Engine::Node* node = screen->AddChild("PopularityBar");
  Centered(node, {0, 260}, {620, 620});
  auto* bar = node->AddComponent<PopularityBar>();
  AddImage(node, "BarBack", {0, 0}, {620, 620}, kRingBack, "sprites/levelend/ring_back.png")
      ->GetComponent<Engine::UI::Image>()
      ->SetRaycastTarget(false);
  auto* fill = AddImage(node, "BarFill", {0, 0}, {620, 620}, kRingFill, "sprites/levelend/ring_fill.png")
                   ->GetComponent<Engine::UI::Image>();
  fill->SetRaycastTarget(false);
  fill->SetMaterialFloat(PopularityBar::kFillAmount, 0);
  bar->barFill = fill;
  Engine::Node* turning = node->AddChild("BarParent");
  Stretch(turning);
  bar->barParent = turning;
  Engine::Node* avatarNode = AddImage(turning, "PlayerAvatar", {0, 310}, {170, 170}, kWhite);
  auto* avatar = avatarNode->GetComponent<Engine::UI::Image>();
  avatar->SetRaycastTarget(false);
  bar->playerAvatar = avatar;
  bar->playerShake = AddPulseAnimation(avatarNode, 1.12f, 0.3f);
  return bar;
}

RewardModule* AddRewardModule(Engine::Node* screen) {
  Engine::Node* node = AddImage(screen, "RewardModule", {0, -170}, {440, 150}, kPanel);
  auto* reward = AddFadingElement<RewardModule>(node);
  AddImage(node, "CoinIcon", {-120, 0}, {110, 110}, kGold, "sprites/items/coin.png")
      ->GetComponent<Engine::UI::Image>()
      ->SetRaycastTarget(false);
  Engine::Node* countNode = node->AddChild("Count");
  Centered(countNode, {70, 0}, {220, 150});
  auto* count = countNode->AddComponent<Engine::UI::Text>(std::string("0"));
  count->SetFontSize(80);
  count->SetColor(kGold);
  count->SetRaycastTarget(false);
  reward->countText = count;
  node->SetActive(false);
  return reward;
}

RateModule* AddRateModule(Engine::Node* screen) {
  Engine::Node* node = screen->AddChild("RateModule");
  Centered(node, {0, -400}, {760, 200});
  auto* rate = AddFadingElement<RateModule>(node);
  Engine::Node* header = node->AddChild("Header");
  Centered(header, {0, 60}, {760, 80});
  AddLabel(header, "Label", "Did you like this question?", 48, kWhite);
  rate->header = header;
  Engine::Node* like = AddImage(node, "Like", {-110, -40}, {140, 110}, kRewarded, "sprites/levelend/like.png");
  Engine::Node* dislike = AddImage(node, "Dislike", {110, -40}, {140, 110}, kPlain, "sprites/levelend/dislike.png");
  rate->like = like;
  rate->dislike = dislike;
  rate->likeAnimation = AddPulseAnimation(like, 1.15f, 0.3f);
  rate->dislikeAnimation = AddPulseAnimation(dislike, 1.15f, 0.3f);
  Engine::Node* thanks = node->AddChild("Thanks");
  Centered(thanks, {0, -40}, {760, 110});
  AddLabel(thanks, "Label", "Thanks!", 52, kWhite);
  rate->thanks = thanks;
  Engine::Node* glad = node->AddChild("Glad");
  Centered(glad, {0, -40}, {760, 110});
  AddLabel(glad, "Label", "Glad you liked it!", 52, kWhite);
  rate->glad = glad;
  thanks->SetActive(false);
  glad->SetActive(false);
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

  Engine::Node* background = parent->AddChild("Background");
  Stretch(background);
  auto* backgroundImage = background->AddComponent<Engine::UI::Image>();
  backgroundImage->SetColor(kBackground);
  backgroundImage->SetSprite("sprites/backgrounds/level_end.png");

  Engine::Node* grade = parent->AddChild("Grade");
  Centered(grade, {0, 760}, {600, 240});
  screen->headerText = AddLabel(grade, "Label", "", 200, kGold);
  Engine::Node* points = parent->AddChild("Points");
  Centered(points, {0, 610}, {600, 100});
  screen->pointText = AddLabel(points, "Label", "", 72, kWhite);

  screen->popularityBar = AddPopularityBar(parent);
  RewardModule* reward = AddRewardModule(parent);
  screen->rewardModule = reward;
  screen->showCoinModuleAnimation = AddPulseAnimation(reward->GetNode(), 1.15f, 0.35f);
  screen->rateModule = AddRateModule(parent);

  Engine::UI::Text* rewardedLabel = nullptr;
  Button* rewarded = AddClaimButton(parent, "RewardedClaimButton", {0, -640}, {640, 180}, kRewarded, &rewardedLabel);
  screen->rewardedClaimButton = rewarded;
  screen->rewardedRewardCountText = rewardedLabel;
  screen->rewardedClaimButtonUIElement = AddFadingElement<Fenra::UI::UIElement>(rewarded->GetNode());
  screen->rewardedClaimParticleStartPosition = Engine::UI::RectTransform::Of(rewarded->GetNode());

  Engine::UI::Text* claimLabel = nullptr;
  Button* claim = AddClaimButton(parent, "ClaimButton", {0, -830}, {440, 140}, kPlain, &claimLabel);
  screen->claimButton = claim;
  screen->baseRewardCountText = claimLabel;
  screen->claimButtonUIElement = AddFadingElement<Fenra::UI::UIElement>(claim->GetNode());
  screen->claimParticleStartPosition = Engine::UI::RectTransform::Of(claim->GetNode());

  const Engine::WeakRef<SuccessCanvas> self(screen);
  claim->AddClickListener([self] {
    if (SuccessCanvas* target = self.Get()) target->OnClickSubmit();
  });
  rewarded->AddClickListener([self] {
    if (SuccessCanvas* target = self.Get()) target->OnClickRewardedClaim();
  });
  rewarded->GetNode()->SetActive(false);
  claim->GetNode()->SetActive(false);
  return screen;
}

}  // namespace Fenra::GameMode::Main
