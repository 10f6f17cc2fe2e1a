#include "game/modes/main/success_canvas_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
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
  auto* element = node->AddComponent<T>();
  AddFadeAnimations(node, element, seconds, 0.85f);
  return element;
}

// A coloured button with a label, unclickable until the screen's show completes.
Button* AddClaimButton(Engine::Node* parent, const char* name, Engine::Vector2 offset, Engine::Vector2 size,
                       Engine::Color color, Engine::UI::Text** label) {
  Engine::Node* node = AddCenteredNode(parent, name, offset, size);
  AddButtonFace(node, color);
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
  reward->countText = AddPlainLabel(countNode, "0", 80, kGold);
  node->SetActive(false);
  return reward;
}

RateModule* AddRateModule(Engine::Node* screen) {
  Engine::Node* node = AddCenteredNode(screen, "RateModule", {0, -400}, {760, 200});
  auto* rate = AddFadingElement<RateModule>(node);
  Engine::Node* header = AddCenteredNode(node, "Header", {0, 60}, {760, 80});
  AddLabelChild(header, "Label", "Did you like this question?", 48, kTextOnDark);
  rate->header = header;
  Engine::Node* like = AddImage(node, "Like", {-110, -40}, {140, 110}, kRewardedButton, "sprites/levelend/like.png");
  Engine::Node* dislike =
      AddImage(node, "Dislike", {110, -40}, {140, 110}, kPlainButton, "sprites/levelend/dislike.png");
  rate->like = like;
  rate->dislike = dislike;
  rate->likeAnimation = AddPulseAnimation(like, 1.15f, 0.3f);
  rate->dislikeAnimation = AddPulseAnimation(dislike, 1.15f, 0.3f);
  Engine::Node* thanks = AddCenteredNode(node, "Thanks", {0, -40}, {760, 110});
  AddLabelChild(thanks, "Label", "Thanks!", 52, kTextOnDark);
  rate->thanks = thanks;
  Engine::Node* glad = AddCenteredNode(node, "Glad", {0, -40}, {760, 110});
  AddLabelChild(glad, "Label", "Glad you liked it!", 52, kTextOnDark);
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

  AddCoverImage(parent, "Background", kUntinted, "sprites/backgrounds/level_end.png");

  Engine::Node* grade = AddCenteredNode(parent, "Grade", {0, 760}, {600, 240});
  screen->headerText = AddLabelChild(grade, "Label", "", 200, kGold);
  Engine::Node* points = AddCenteredNode(parent, "Points", {0, 610}, {600, 100});
  screen->pointText = AddLabelChild(points, "Label", "", 72, kTextOnDark);

  screen->popularityBar = BuildPopularityBar(parent, 260);
  RewardModule* reward = AddRewardModule(parent);
  screen->rewardModule = reward;
  screen->showCoinModuleAnimation = AddPulseAnimation(reward->GetNode(), 1.15f, 0.35f);
  screen->rateModule = AddRateModule(parent);

  Engine::UI::Text* rewardedLabel = nullptr;
  Button* rewarded =
      AddClaimButton(parent, "RewardedClaimButton", {0, -640}, {640, 180}, kRewardedButton, &rewardedLabel);
  screen->rewardedClaimButton = rewarded;
  screen->rewardedRewardCountText = rewardedLabel;
  screen->rewardedClaimButtonUIElement = AddFadingElement<Fenra::UI::UIElement>(rewarded->GetNode());
  screen->rewardedClaimParticleStartPosition = Engine::UI::RectTransform::Of(rewarded->GetNode());

  Engine::UI::Text* claimLabel = nullptr;
  Button* claim = AddClaimButton(parent, "ClaimButton", {0, -830}, {440, 140}, kPlainButton, &claimLabel);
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
