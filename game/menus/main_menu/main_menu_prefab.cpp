#include "game/menus/main_menu/main_menu_prefab.h"

#include "engine/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/item_module.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/ui/prefab/popup_prefab.h"
#include "game/ui/ui_element.h"

#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

constexpr Engine::Color kBackground{1, 1, 1, 1};
constexpr Engine::Color kTitle{1, 1, 1, 1};
constexpr Engine::Color kPlay{0.98f, 0.56f, 0.2f, 1};
constexpr Engine::Color kCounter{0.1f, 0.12f, 0.24f, 1};

// A label on a "Label" child covering the node.
Engine::UI::Text* AddLabel(Engine::Node* node, std::string text, float fontSize, Engine::Color color) {
  Engine::Node* labelNode = node->AddChild("Label");
  ScreenPrefab::Stretch(labelNode);
  return ScreenPrefab::AddLabel(labelNode, std::move(text), fontSize, color);
}

// A wallet counter at the top of the menu, showing the saved count of its item.
void AddCounter(Engine::Node* menu, const char* name, ItemType type, float x) {
  Engine::Node* node = menu->AddChild(name);
  RectTransform::Of(node)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -60}, {360, 110});
  auto* plate = node->AddComponent<Engine::UI::Image>();
  plate->SetColor(kCounter);
  plate->SetSprite(ScreenPrefab::kRoundedSprite);
  Engine::Node* icon = node->AddChild("Icon");
  RectTransform::Of(icon)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {80, 80});
  auto* iconImage = icon->AddComponent<Engine::UI::Image>();
  iconImage->SetRaycastTarget(false);
  iconImage->SetSprite("Items/" + std::string(ToString(type)) + "_Small");
  auto* counter = node->AddComponent<ItemModule>();
  counter->type = type;
  counter->icon = RectTransform::Of(icon);
  counter->setReferenceParticleManager = true;
  counter->countText = AddLabel(node, "0", 56, kTitle);
}

}  // namespace

MainMenuCanvas* BuildMainMenu(Engine::Host& host) {
  Engine::Node* root = host.CreateNode("MainMenu");
  root->AddComponent<Engine::UI::Canvas>()->SetSortingOrder(10);
  root->AddComponent<Engine::UI::GraphicRaycaster>();
  RectTransform::Of(root);
  auto* menu = root->AddComponent<MainMenuCanvas>();
  auto* reward = root->AddComponent<MainMenuReward>();

  Engine::Node* canvas = root->AddChild("MenuCanvas");
  RectTransform::Of(canvas)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* background = canvas->AddComponent<Engine::UI::Image>();
  background->SetColor(kBackground);
  background->SetSprite("sprites/backgrounds/main_menu.png");
  menu->SetParentCanvas(canvas);

  Engine::Node* title = canvas->AddChild("Title");
  RectTransform::Of(title)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -360}, {900, 200});
  auto* titleText = title->AddComponent<Engine::UI::Text>("Tallyquest");
  titleText->SetFontSize(120);
  titleText->SetColor(kTitle);
  titleText->SetRaycastTarget(false);

  AddCounter(canvas, "CoinCounter", ItemType::Coin, -200);
  AddCounter(canvas, "PopularityCounter", ItemType::PopularityPoint, 200);

  Engine::Node* play = canvas->AddChild("MainModeButton");
  RectTransform::Of(play)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {600, 200});
  auto* face = play->AddComponent<Engine::UI::Image>();
  face->SetColor(kPlay);
  face->SetSprite(ScreenPrefab::kRoundedSprite);
  auto* button = play->AddComponent<GameModeButton>();
  button->gameMode = ::Enums::GameMode::GameMode::Main;
  UI::Base::Button::ButtonState look;
  look.state = Enums::UI::State::Active;
  look.text = AddLabel(play, "Play", 80, kTitle);
  button->SetStates({look});

  // The pending rewards fly from the middle of the menu to the counters.
  Engine::Node* overlay = canvas->AddChild("RewardOverlay");
  RectTransform::Of(overlay)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  reward->uiElement = overlay->AddComponent<UI::UIElement>();
  reward->coinStartPosition = RectTransform::Of(overlay);
  reward->popularityStartPosition = RectTransform::Of(overlay);
  overlay->SetActive(false);

  canvas->SetActive(false);
  return menu;
}

}  // namespace Fenra
