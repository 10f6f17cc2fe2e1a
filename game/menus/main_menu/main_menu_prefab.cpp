#include "game/menus/main_menu/main_menu_prefab.h"

#include "engine/host.h"
#include "engine/math.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/data/enums.h"
#include "game/menus/main_menu/main_menu_canvas.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/main_menu_header_prefab.h"
#include "game/menus/leaderboard/leaderboard_prefab.h"
#include "game/menus/main_menu/main_menu_reward.h"
#include "game/menus/main_menu/rank_module.h"
#include "game/menus/main_menu/rivazezeruverezur_button.h"
#include "game/menus/main_menu/rivazezeruverezur_button_prefab.h"
#include "game/menus/main_menu/tap_menu.h"
#include "game/menus/main_menu/tap_menu_prefab.h"
#include "game/menus/shop/shop_button_prefab.h"
#include "game/menus/settings/settings_button_prefab.h"
#include "game/menus/shop/shop_page_prefab.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/animation/animation_group.h"
#include "game/ui/animation/color_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button.h"
#include "game/ui/widgets/game_mode_button_animations.h"
#include "game/ui/widgets/item_module.h"
#include "game/ui/widgets/popularity_module.h"
#include "game/ui/widgets/ticket_module.h"

#include <string>
#include <vector>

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
  Engine::UI::Text* label = Prefab::AddLabelChild(node, "Label", "0", 56, Prefab::kTextOnDark);
  counter->countText = label;
  counter->onCountChangeAnimations = {Prefab::AddPulseAnimation(label->GetNode(), 1.15f, 0.3f)};
  return counter;
}

inline constexpr Engine::Color kFastFameColor{0.91f, 0.3f, 0.45f, 1};
inline constexpr Engine::Color kWheelColor{0.35f, 0.55f, 0.95f, 1};
inline constexpr Engine::Color kLockedColor{0.45f, 0.45f, 0.5f, 1};

// An animation group of one batch, started by its owner only.
UI::Animation::AnimationGroup::AnimationGroup* AddGroup(Engine::Node* node, UI::Animation::UIAnimation* animation) {
  auto* group = node->AddComponent<UI::Animation::AnimationGroup::AnimationGroup>();
  group->playWhenEnabled = false;
  group->groups.push_back({{animation}, {}, 0});
  return group;
}

// One mode button: the open look carries the caption (the Main button's shows the next level), the
// locked look a grey cover with the unlock level; the face pulses for attention, pops on its
// unlock, takes the mode's colour when open and shakes when a locked press is refused.
GameModeButton* BuildModeButton(Engine::Node* parent, const char* name, ::Enums::GameMode::GameMode mode,
                                Engine::Vector2 offset, Engine::Vector2 size, Engine::Color color) {
  using Mode = ::Enums::GameMode::GameMode;
  Engine::Node* node = Prefab::AddCenteredNode(parent, name, offset, size);
  Prefab::AddButtonFace(node, color);
  auto* button = node->AddComponent<GameModeButton>();
  button->gameMode = mode;

  UI::Base::Button::ButtonState open;
  open.state = Enums::UI::State::Active;
  // The Main caption is translated by the button itself; the other modes' names read the same in
  // every language.
  Engine::Node* caption = node->AddChild("Label");
  Prefab::Stretch(caption);
  open.text = mode == Mode::Main
                  ? Prefab::AddPlainLabel(caption, "Level 1", 80, Prefab::kTextOnDark)
                  : Prefab::AddPlainLabel(caption, std::string(::Enums::GameMode::ToString(mode)), 64,
                                          Prefab::kTextOnDark);
  open.objects.push_back(caption);
  std::vector<UI::Base::Button::ButtonState> looks{open};
  if (mode != Mode::Main) {
    Engine::Node* cover = node->AddChild("Locked");
    Prefab::Stretch(cover);
    auto* coverImage = cover->AddComponent<Engine::UI::Image>();
    coverImage->SetColor(kLockedColor);
    coverImage->SetSprite(Prefab::kRoundedSprite);
    coverImage->SetRaycastTarget(false);
    // Written by the button in the player's language when a locked press is refused.
    Engine::Node* requirement = cover->AddChild("Requirement");
    Prefab::Stretch(requirement);
    button->requirementText = Prefab::AddPlainLabel(requirement, "", 44, Prefab::kTextOnDark);
    cover->SetActive(false);
    UI::Base::Button::ButtonState locked;
    locked.state = Enums::UI::State::Passive;
    locked.objects.push_back(cover);
    looks.push_back(locked);
    auto* colorize = node->AddComponent<UI::Animation::ColorAnimation>();
    colorize->steps.resize(1);
    colorize->steps[0].color = color;
    colorize->steps[0].time = 0.3f;
    button->colorizeAnimations.push_back(colorize);
    button->requirementAnimations.push_back(Prefab::AddPulseAnimation(node, 0.92f, 0.25f));
    button->unlockAnimation = AddGroup(node, Prefab::AddPulseAnimation(node, 1.2f, 0.6f));
  }
  button->SetStates(std::move(looks));
  button->idleAnimation = AddGroup(node, Prefab::AddPulseAnimation(node, 1.06f, 0.8f));
  return button;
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

  // The home page: the title, the mode buttons and the race button. It is the leftmost page of the
  // tab bar, so it leaves to the left and comes back from there.
  Engine::Node* home = canvas->AddChild("HomePage");
  Prefab::Stretch(home);
  auto* homeElement = home->AddComponent<UI::UIElement>();
  Prefab::AddSlideAnimations(home, homeElement, -1);
  Engine::Node* title = home->AddChild("Title");
  RectTransform::Of(title)->AnchorAt(RectTransform::kTopCenter, {0, -360}, {900, 200});
  // The game's name reads the same in every language.
  Prefab::AddPlainLabel(title, "Tallyquest", 120, Prefab::kTextOnDark);

  menu->mainButton = BuildModeButton(home, "MainModeButton", ::Enums::GameMode::GameMode::Main, {0, -120},
                                     {600, 200}, Prefab::kAccentOrange);
  menu->fastFameButton = BuildModeButton(home, "FastFameModeButton", ::Enums::GameMode::GameMode::FastFame,
                                         {-250, -400}, {440, 220}, kFastFameColor);
  menu->wofButton = BuildModeButton(home, "WheelModeButton", ::Enums::GameMode::GameMode::ZazirAvEzi,
                                    {250, -400}, {440, 220}, kWheelColor);
  auto* idle = canvas->AddComponent<GameModeButtonAnimations>();
  idle->mainButton = menu->mainButton;
  idle->fastFameButton = menu->fastFameButton;
  idle->wofButton = menu->wofButton;
  menu->gameModeButtonAnimations = idle;
  RivaZezEruverezurButton* race = BuildRivaZezEruverezurButton(home);
  menu->rivaZezEruverezurButton = race;
  // The first tutorial step lifts the Main mode button above the overlay.
  TutorialPart::Mark(menu->mainButton->GetNode(), TutorialPartIds::MainModeButton);

  // The other pages of the tab bar, hidden until their tab is chosen.
  TapMenuPages pages;
  pages.home = homeElement;
  pages.leaderboard = BuildLeaderboardPage(canvas).page;
  menu->leaderboard = pages.leaderboard;
  pages.dailyChallenge = BuildDailyChallengePage(canvas);
  pages.shop = BuildShopPage(canvas).page;
  pages.idle = idle;

  // The wallet counters stay above every page.
  ItemModule* coins = AddCounter(canvas, "CoinCounter", ItemType::Coin, {-200, -60});
  // The "+" at the coin counter's right end opens the shop popup.
  BuildShopButton(coins->GetNode(), {130, 0});
  ItemModule* popularity = AddCounter<PopularityModule>(canvas, "PopularityCounter", ItemType::PopularityPoint, {200, -60});
  // The settings popup opens from the top right corner, beside the popularity counter.
  BuildSettingsButton(canvas, {460, -60});
  // The tickets with the countdown to the next one (or to the end of a free-ticket period).
  auto* tickets = AddCounter<TicketModule>(canvas, "TicketCounter", ItemType::Ticket, {0, -185});
  RectTransform::Of(tickets->countText.Get()->GetNode())->AnchorAt(RectTransform::kCenter, {-30, 0}, {160, 110});
  Engine::Node* time = Prefab::AddCenteredNode(tickets->GetNode(), "Time", {110, 0}, {140, 110});
  tickets->timeText = Prefab::AddPlainLabel(time, "", 40, Prefab::kTextOnDark);
  // The player's card and the rank bar either side of the tickets.
  const MainMenuHeaderParts header = BuildMainMenuHeader(canvas);

  menu->tapMenu = BuildTapMenu(canvas, pages);

  // The pending rewards fly from the middle of the menu to the counters.
  Engine::Node* overlay = canvas->AddChild("RewardOverlay");
  Prefab::Stretch(overlay);
  reward->uiElement = overlay->AddComponent<UI::UIElement>();
  reward->coinStartPosition = RectTransform::Of(overlay);
  reward->coinModule = coins;
  reward->popularityModule = popularity;
  reward->popularityStartPosition = RectTransform::Of(overlay);
  // The perfect answers uploaded to the race fly to the race button.
  reward->perfectStartPosition = RectTransform::Of(overlay);
  if (race != nullptr) reward->perfectEndPosition = RectTransform::Of(race->GetNode());
  reward->rankModule = header.rankModule;
  overlay->SetActive(false);

  canvas->SetActive(false);
  return menu;
}

}  // namespace Fenra
