#include "game/modes/main/word_button_prefab.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/prefab/widget_prefab_kit.h"
#include "game/modes/main/word_button.h"
#include "game/ui/ui_element.h"

#include <utility>

namespace Fenra::GameMode::Main {
namespace {

using namespace WidgetPrefabKit;
using Engine::Color;

constexpr Engine::Vector2 kSize{320, 130};

Fenra::UI::UIElement* AddLook(Engine::Node* button, const char* name, Color color, const char* sprite) {
  Engine::Node* look = AddImage(button, name, {0, 0}, kSize, color, sprite);
  look->GetComponent<Engine::UI::Image>()->SetRaycastTarget(false);
  Fenra::UI::UIElement* element = MakeFadingElement(look, 0.15f, 0.95f);
  look->SetActive(false);
  return element;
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
  root->AddComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
  auto* button = root->AddComponent<WordButton>();

  button->noneObject = AddLook(root, "NoneLook", {1, 1, 1, 1}, "sprites/main/word_button.png");
  button->goodObject = AddLook(root, "GoodLook", {0.36f, 0.78f, 0.42f, 1}, "sprites/main/word_button_good.png");
  button->perfectObject =
      AddLook(root, "PerfectLook", {0.98f, 0.76f, 0.2f, 1}, "sprites/main/word_button_perfect.png");
  button->wrongObject = AddLook(root, "WrongLook", {0.9f, 0.3f, 0.28f, 1}, "sprites/main/word_button_wrong.png");
  button->passiveObject =
      AddLook(root, "PassiveLook", {0.72f, 0.74f, 0.78f, 1}, "sprites/main/word_button_passive.png");
  button->wordText = AddLabel(root, "Word", "", 52, {0.16f, 0.17f, 0.24f, 1});
  // A margin inside the button's rounded edge: a long word is set smaller rather than touch it.
  Engine::UI::RectTransform::Of(button->wordText->GetNode())->SetSizeDelta({-40, -20});

  button->onClickAnimation = AddPulseAnimation(root, 0.92f, 0.16f);
  button->showAnimation = AddScaleAnimation(root, {0, 0, 1}, {1, 1, 1}, 0.25f, Engine::Tweening::Ease::OutBack);
  button->hideAnimation = AddScaleAnimation(root, {1, 1, 1}, {0, 0, 1}, 0.2f, Engine::Tweening::Ease::InBack);
  rect->SetLocalScale({0, 0, 1});
  return button;
}

}  // namespace Fenra::GameMode::Main
