#include "game/menus/main_menu/main_menu_prefab.h"

#include "engine/host.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/enums.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/item_module.h"

#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

// A wallet counter at the top of the menu, showing the saved count of its item.
void AddCounter(Engine::Node* menu, const char* name, ItemType type, float x) {
  Engine::Node* node = menu->AddChild(name);
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, {x, -60}, {360, 110});
  Prefab::AddButtonFace(node, Prefab::kCounterPlate);
  Engine::Node* icon = node->AddChild("Icon");
  RectTransform::Of(icon)->AnchorAt(RectTransform::kMiddleLeft, {16, 0}, {80, 80});
  auto* iconImage = icon->AddComponent<Engine::UI::Image>();
  iconImage->SetRaycastTarget(false);
  iconImage->SetSprite("Items/" + std::string(ToString(type)) + "_Small");
  auto* counter = node->AddComponent<ItemModule>();
  counter->type = type;
  counter->icon = RectTransform::Of(icon);
  counter->setReferenceParticleManager = true;
  counter->countText = Prefab::AddLabelChild(node, "Label", "0", 56, Prefab::kTextOnDark);
}

}  // namespace

MainMenuCanvas* BuildMainMenu(Engine::Host& host) {
  Engine::Node* root = Prefab::BuildRootCanvas(host, "MainMenu", 10);
  auto* menu = root->AddComponent<MainMenuCanvas>();
  auto* reward = root->AddComponent<MainMenuReward>();

  Engine::Node* canvas = root->AddChild("MenuCanvas");
  Prefab::Stretch(canvas);
  canvas->AddComponent<Engine::UI::GraphicRaycaster>();
  auto* background = canvas->AddComponent<Engine::UI::Image>();
  background->SetColor(Prefab::kUntinted);
  background->SetSprite("sprites/backgrounds/main_menu.png");
  menu->SetParentCanvas(canvas);

  Engine::Node* title = canvas->AddChild("Title");
  RectTransform::Of(title)->AnchorAt(RectTransform::kTopCenter, {0, -360}, {900, 200});
  // The game's name reads the same in every language.
  Prefab::AddPlainLabel(title, "Tallyquest", 120, Prefab::kTextOnDark);

  AddCounter(canvas, "CoinCounter", ItemType::Coin, -200);
  AddCounter(canvas, "PopularityCounter", ItemType::PopularityPoint, 200);

  Engine::Node* play = Prefab::AddCenteredNode(canvas, "MainModeButton", {0, -120}, {600, 200});
  auto* button = Prefab::MakeCaptionedButton<GameModeButton>(play, Prefab::kAccentOrange, "Play", 80);
  button->gameMode = ::Enums::GameMode::GameMode::Main;
  // The first tutorial step lifts the Play button above the overlay.
  TutorialPart::Mark(play, TutorialPartIds::MainModeButton);

  // The pending rewards fly from the middle of the menu to the counters.
  Engine::Node* overlay = canvas->AddChild("RewardOverlay");
  Prefab::Stretch(overlay);
  reward->uiElement = overlay->AddComponent<UI::UIElement>();
  reward->coinStartPosition = RectTransform::Of(overlay);
  reward->popularityStartPosition = RectTransform::Of(overlay);
  overlay->SetActive(false);

  canvas->SetActive(false);
  return menu;
}

}  // namespace Fenra
