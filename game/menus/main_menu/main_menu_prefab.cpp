#include "game/menus/main_menu/main_menu_prefab.h"

#include "engine/host.h"
#include "engine/math.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/enums.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/widgets/popularity_module.h"
#include "game/ui/widgets/ticket_module.h"

#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

// A wallet counter at the top of the menu, showing the saved count of its item; its number pulses
// at each change.
template <class Module = ItemModule>
Module* AddCounter(Engine::Node* menu, const char* name, ItemType type, Engine::Vector2 position) {
  Engine::Node* node = menu->AddChild(name);
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, position, {360, 110});
  Prefab::AddButtonFace(node, Prefab::kCounterPlate);
  Engine::Node* icon = node->AddChild("Icon");
  RectTransform::Of(icon)->AnchorAt(RectTransform::kMiddleLeft, {16, 0}, {80, 80});
  auto* iconImage = icon->AddComponent<Engine::UI::Image>();
  iconImage->SetRaycastTarget(false);
  iconImage->SetSprite("Items/" + std::string(ToString(type)) + "_Small");
  auto* counter = node->AddComponent<Module>();
  counter->type = type;
  counter->icon = RectTransform::Of(icon);
  counter->setReferenceParticleManager = true;
  Engine::UI::Text* label = Prefab::AddLabelChild(node, "Label", "0", 56, Prefab::kTextOnDark);
  counter->countText = label;
  counter->onCountChangeAnimations = {Prefab::AddPulseAnimation(label->GetNode(), 1.15f, 0.3f)};
  return counter;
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

  AddCounter(canvas, "CoinCounter", ItemType::Coin, {-200, -60});
  AddCounter<PopularityModule>(canvas, "PopularityCounter", ItemType::PopularityPoint, {200, -60});
  // The tickets with the countdown to the next one (or to the end of a free-ticket period).
  auto* tickets = AddCounter<TicketModule>(canvas, "TicketCounter", ItemType::Ticket, {0, -185});
  RectTransform::Of(tickets->countText.Get()->GetNode())->AnchorAt(RectTransform::kCenter, {-30, 0}, {160, 110});
  Engine::Node* time = Prefab::AddCenteredNode(tickets->GetNode(), "Time", {110, 0}, {140, 110});
  tickets->timeText = Prefab::AddPlainLabel(time, "", 40, Prefab::kTextOnDark);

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
