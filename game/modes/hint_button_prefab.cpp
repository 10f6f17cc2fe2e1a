/*
 * Assembles a booster button as a small node tree: a root with the hit area and the button
 * component, and a content child holding all that is drawn. The badge and price tag go into the
 * button's two element lists, while the frame and shade belong to its looks, so ownership and
 * usability are shown independently. The looks are registered before the initial state is chosen.
 */
#include "game/modes/hint_button_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/double_hint_button.h"
#include "game/modes/extra_move_hint_button.h"
#include "game/modes/fifty_hint_button.h"
#include "game/modes/hint_button.h"
#include "game/modes/remove_hint_button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"

#include <string>

namespace Fenra::GameMode {
namespace {

using namespace Fenra::Prefab;
using UIState = Enums::UI::State;

// The default case adds a plain HintButton, whose Type is Hint_Extra_Move, so a type outside the
// four cases gives a button that spends extra moves. IconOf falls back to the matching icon.
HintButton* AddButtonOfType(Engine::Node* node, ItemType type) {
  switch (type) {
    case ItemType::Hint_Remove: return node->AddComponent<RemoveHintButton>();
    case ItemType::Hint_Double_Point: return node->AddComponent<DoubleHintButton>();
    case ItemType::Hint_Fifty_Fifty: return node->AddComponent<FiftyHintButton>();
    case ItemType::Hint_Extra_Move: return node->AddComponent<ExtraMoveHintButton>();
    default: return node->AddComponent<HintButton>();
  }
}

std::string IconOf(ItemType type) {
  switch (type) {
    case ItemType::Hint_Remove: return "sprites/boosters/remove.png";
    case ItemType::Hint_Double_Point: return "sprites/boosters/double_points.png";
    case ItemType::Hint_Fifty_Fifty: return "sprites/boosters/fifty_fifty.png";
    default: return "sprites/boosters/extra_move.png";
  }
}

}  // namespace

HintButton* BuildHintButton(Engine::Node* parent, ItemType type) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildHintButton", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild(std::string(ToString(type)) + "Button");
  Centered(root, {0, 0}, {220, 220});
  // The hit area; the content draws the button.
  root->AddComponent<Engine::UI::Image>()->SetColor(kInvisible);
  // The component sits on the root rather than on the content, so switching the content off does
  // not deactivate the button itself.
  HintButton* button = AddButtonOfType(root, type);

  Engine::Node* content = root->AddChild("Content");
  Stretch(content);
  Engine::Node* frame =
      AddPlainImage(content, "ActiveFrame", {0, 0}, {220, 220}, kBoosterFrame, "sprites/boosters/frame.png");
  AddPlainImage(content, "Icon", {0, 10}, {150, 150}, kUntinted, IconOf(type));
  Engine::Node* shade =
      AddPlainImage(content, "PassiveShade", {0, 0}, {220, 220}, kBoosterShade, "sprites/boosters/frame.png");

  Engine::Node* badge =
      AddPlainImage(content, "CountBadge", {80, 80}, {76, 76}, kCountBadge, "sprites/boosters/badge.png");
  // The label is a child of the badge, so the number disappears with the badge when none is owned.
  button->SetCountText(AddLabelChild(badge, "Count", "0", 44, kTextOnDark));
  button->onCountNotZeroElements = {badge};

  Engine::Node* tag =
      AddPlainImage(content, "PriceTag", {0, -96}, {170, 64}, kPriceTag, "sprites/boosters/price_tag.png");
  AddPlainImage(tag, "Coin", {-55, 0}, {44, 44}, kGold, "sprites/items/coin.png");
  Engine::Node* priceNode = tag->AddChild("Price");
  Engine::UI::RectTransform::Of(priceNode)->StretchToParent({22, 0}, {-44, 0});
  button->SetPriceText(AddPlainLabel(priceNode, "0", 40, kTextOnDark));
  button->onCountZeroElements = {tag};

  // Sized for exactly three looks that are filled by index 0 to 2; a further look needs a larger
  // size first, or its index runs past the end.
  std::vector<Fenra::UI::Base::Button::ButtonState> looks(3);
  looks[0].state = UIState::Active;
  looks[0].objects = {content, frame};
  // The pulse is attached to the root and listed for the Active look only, so the other two looks
  // get no click animation here.
  looks[0].onClickAnimations = {AddPulseAnimation(root, 0.9f, 0.18f)};
  looks[1].state = UIState::Passive;
  looks[1].objects = {content, shade};
  looks[2].state = UIState::Hidden;
  looks[2].objects = {content};
  button->SetStates(std::move(looks));
  button->SetInitialState(UIState::Hidden);
  // Switched off directly so that the new button starts undrawn without relying on a state
  // transition; the frame, icon, badge and tag go with their parent.
  content->SetActive(false);
  shade->SetActive(false);
  return button;
}

}  // namespace Fenra::GameMode
