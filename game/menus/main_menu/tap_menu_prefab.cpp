/*
 * Builds two pieces of the main menu in code: the tab bar and the daily-challenge page.
 * BuildTapMenu hands the given pages to a TapMenu component, has AddTab make each tab, then binds
 * the tabs' clicks and a failed leaderboard connection to that component's handlers.
 * BuildDailyChallengePage makes a page that can go into TapMenuPages, so a caller that wants it on
 * the bar builds it first. The callbacks hold weak references and do nothing once the menu is
 * gone.
 */
#include "game/menus/main_menu/tap_menu_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/main_menu/daily_challenge.h"
#include "game/menus/main_menu/tap_menu.h"
#include "game/menus/shop/shop.h"
#include "game/tutorial/tutorial_part.h"
#include "game/ui/base/button.h"
#include "game/ui/base/ui_state.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/ui/widgets/game_mode_button_animations.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;
using Enums::UI::State;

constexpr float kBarHeight = 200;
// A quarter of a 1080-unit width: four tabs side by side fill 1080 units exactly, so a fifth tab
// needs a new divisor here.
constexpr float kTabWidth = 1080.0f / 4;
inline constexpr Engine::Color kBarColor{0.08f, 0.09f, 0.18f, 0.96f};
inline constexpr Engine::Color kSelectedTab{0.29f, 0.49f, 0.86f, 1};

// One tab: a flat face with its caption; the Selected look lights a plate behind the caption.
UI::Base::Button* AddTab(Engine::Node* bar, const char* name, const char* caption, int index, bool selected) {
  Engine::Node* node = bar->AddChild(name);
  // The half step puts the anchor point at the tab's centre: index 0 sits at 270 * 0.5 = 135 from
  // the bar's left edge and index 3 at 270 * 3.5 = 945. The size leaves a margin, 258 by 176 in a
  // cell of 270 by 200.
  RectTransform::Of(node)->AnchorAt(RectTransform::kMiddleLeft, {kTabWidth * (static_cast<float>(index) + 0.5f), 0},
                                    {kTabWidth - 12, kBarHeight - 24});
  Prefab::AddButtonFace(node, Prefab::kInvisible);
  Engine::Node* plate = Prefab::AddPlainImage(node, "Selected", {0, 0}, {kTabWidth - 24, kBarHeight - 40},
                                              kSelectedTab, Prefab::kRoundedSprite);
  // Agrees with the initial state set below, so the plate is right from the start.
  plate->SetActive(selected);
  Prefab::AddLabelChild(node, "Label", caption, 40, Prefab::kTextOnDark);
  auto* button = node->AddComponent<UI::Base::Button>();
  // The Active look lists no objects and the Selected look lists the plate, which ties the plate
  // to the selected state.
  UI::Base::Button::ButtonState active;
  active.state = State::Active;
  UI::Base::Button::ButtonState chosen;
  chosen.state = State::Selected;
  chosen.objects.push_back(plate);
  button->SetStates({active, chosen});
  button->SetInitialState(selected ? State::Selected : State::Active);
  // A tab left Selected when the player went into a game mode from its page comes back Active with
  // the menu; the arrival then selects home.
  if (!selected) button->SetOnEnableState(State::Active, true);
  return button;
}

}  // namespace

TapMenu* BuildTapMenu(Engine::Node* canvas, const TapMenuPages& pages) {
  if (canvas == nullptr) return Guard::Fail("BuildTapMenu", "the canvas is missing", static_cast<TapMenu*>(nullptr));
  Engine::Node* bar = canvas->AddChild("TabBar");
  // The anchors span the bottom edge from 0 to 1 with no extra width, so the bar is as wide as the
  // canvas and 200 high.
  RectTransform::Of(bar)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBarHeight});
  auto* plate = bar->AddComponent<Engine::UI::Image>();
  plate->SetColor(kBarColor);
  auto* menu = bar->AddComponent<TapMenu>();
  // Any page may be null, as TapMenuPages defaults them. They are only stored here; the
  // leaderboard alone is used directly below, hence its own null check.
  menu->homeElement = pages.home;
  menu->leaderboardElement = pages.leaderboard;
  menu->dailyChallengeElement = pages.dailyChallenge;
  menu->shopElement = pages.shop;
  menu->gameModeButtonAnimations = pages.idle;
  // The index sets the place from left to right, and exactly one tab is built selected, the one
  // whose page the menu opens on.
  menu->homeButton = AddTab(bar, "HomeTab", "Home", 0, true);
  menu->leaderboardButton = AddTab(bar, "LeaderboardTab", "Leaderboard", 1, false);
  menu->dailyChallengeButton = AddTab(bar, "DailyChallengeTab", "Daily Challenge", 2, false);
  menu->shopButton = AddTab(bar, "ShopTab", "Shop", 3, false);
  // The leaderboard tutorial step lifts the leaderboard tab above its overlay.
  TutorialPart::Mark(menu->leaderboardButton->GetNode(), TutorialPartIds::LeaderboardTab);
  const Engine::WeakRef<TapMenu> target(menu);
  using Handler = void (TapMenu::*)();
  // Pairs each tab with its handler, so that one loop can bind them all. A new tab needs a row
  // here as well as its AddTab call.
  const std::pair<UI::Base::Button*, Handler> bindings[] = {
      {menu->homeButton.Get(), &TapMenu::OnClickMainMenu},
      {menu->leaderboardButton.Get(), &TapMenu::OnClickLeaderboard},
      {menu->dailyChallengeButton.Get(), &TapMenu::OnClickDailyChallenge},
      {menu->shopButton.Get(), &TapMenu::OnClickShop},
  };
  // A board that cannot be read leads the player back home once the notice has closed.
  if (pages.leaderboard != nullptr) {
    pages.leaderboard->onConnectionFailed.AddListener([target] {
      if (TapMenu* self = target.Get()) self->OnClickMainMenu();
    });
  }
  for (const auto& [button, handler] : bindings) {
    // The member pointer is copied into the closure because the array it comes from is gone when
    // this function returns, long before a click.
    button->AddClickListener([target, handler = handler] {
      if (TapMenu* self = target.Get()) (self->*handler)();
    });
  }
  return menu;
}

// Creates the page's content and its header as two separate nodes under the canvas and gives both
// to the DailyChallenge component.
DailyChallenge* BuildDailyChallengePage(Engine::Node* canvas) {
  if (canvas == nullptr) {
    return Guard::Fail("BuildDailyChallengePage", "the canvas is missing", static_cast<DailyChallenge*>(nullptr));
  }
  Engine::Node* node = canvas->AddChild("DailyChallengePage");
  Prefab::Stretch(node);
  auto* page = node->AddComponent<DailyChallenge>();
  // One content node with two elements, one per side: either one's forced hide hides the content.
  auto* fromLeft = node->AddComponent<UI::UIElement>();
  auto* fromRight = node->AddComponent<UI::UIElement>();
  // The sign picks the side: -1 goes with the element stored as leftShow, +1 with the one stored
  // as rightShow.
  Prefab::AddSlideAnimations(node, fromLeft, -1);
  Prefab::AddSlideAnimations(node, fromRight, +1);
  page->leftShow = fromLeft;
  page->rightShow = fromRight;
  Prefab::AddPlainImage(node, "Panel", {0, -60}, {960, 1200}, Prefab::kRewardPanel, Prefab::kRoundedSprite);
  // The header is a child of the canvas and not of the page, so it does not slide with the
  // content. Hiding the page does not hide it either, which is why both are switched off below.
  Engine::Node* header = canvas->AddChild("DailyChallengeHeader");
  RectTransform::Of(header)->AnchorAt(RectTransform::kTopCenter, {0, -330}, {900, 120});
  Prefab::AddLabel(header, "Daily Challenge", 72, Prefab::kTextOnDark);
  page->headerObject = header;
  header->SetActive(false);
  node->SetActive(false);
  return page;
}

}  // namespace Fenra
