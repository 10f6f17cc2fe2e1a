/*
 * Builds the node tree of a single WordButton: a root that carries the component and the hit area,
 * five look images on it, the word label and three scale animations. The button stays out of sight
 * until its show animation plays, which WordButton::Init starts by moving the state to Active.
 */
#include "game/modes/main/word_button_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/main/word_button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace Fenra::Prefab;
using Engine::Color;

// Shared by the root and the looks, so each look covers exactly the area that takes the press.
constexpr Engine::Vector2 kSize{320, 130};

// A look covering the button, hidden until its state shows it.
Fenra::UI::UIElement* AddLook(Engine::Node* button, const char* name, Color color, const char* sprite) {
  return AddFadingImage(button, name, {0, 0}, kSize, color, sprite, 0.15f, 0.95f);
}

}  // namespace

WordButton* BuildWordButton(Engine::Node* parent, std::string name) {
  if (parent == nullptr) {
    Engine::Log::Operation(Engine::LogLevel::Error, "BuildWordButton", "the parent is missing");
    return nullptr;
  }
  Engine::Node* root = parent->AddChild(std::move(name));
  Engine::UI::RectTransform* rect = Centered(root, {0, 0}, kSize);
  // The hit area: invisible, the looks draw the button.
  root->AddComponent<Engine::UI::Image>()->SetColor(kInvisible);
  auto* button = root->AddComponent<WordButton>();

  button->noneObject = AddLook(root, "NoneLook", kUntinted, "sprites/main/word_button.png");
  button->goodObject = AddLook(root, "GoodLook", kGoodPick, "sprites/main/word_button_good.png");
  button->perfectObject = AddLook(root, "PerfectLook", kPerfectPick, "sprites/main/word_button_perfect.png");
  button->wrongObject = AddLook(root, "WrongLook", kWrongPick, "sprites/main/word_button_wrong.png");
  button->passiveObject = AddLook(root, "PassiveLook", kUsedWord, "sprites/main/word_button_passive.png");
  button->wordText = AddLabelChild(root, "Word", "", 52, kTextOnLight);
  // A margin inside the button's rounded edge: a long word is set smaller rather than touch it.
  Engine::UI::RectTransform::Of(button->wordText->GetNode())->SetSizeDelta({-40, -20});

  // All three animations scale the root, so the looks and the label move together.
  button->onClickAnimation = AddPulseAnimation(root, 0.92f, 0.16f);
  // OutBack overshoots full size slightly before settling; InBack below swells a little before it
  // shrinks.
  button->showAnimation = AddScaleAnimation(root, {0, 0, 1}, {1, 1, 1}, 0.25f, Engine::Tweening::Ease::OutBack);
  button->hideAnimation = AddScaleAnimation(root, {1, 1, 1}, {0, 0, 1}, 0.2f, Engine::Tweening::Ease::InBack);
  // Matches the start value of the show animation, so the button does not flash at full size
  // before it pops in. Without a show animation it would stay invisible.
  rect->SetLocalScale({0, 0, 1});
  return button;
}

}  // namespace Fenra::GameMode::Main
