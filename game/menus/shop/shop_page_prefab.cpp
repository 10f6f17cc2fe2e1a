/*
 * Assembles the shop page as a node tree and wires its tabs to its list. The page node carries
 * both the Shop and the ShopTapMenu component, with the header and the content holding tabs and a
 * masked list beneath it. A press goes from a tab button to a ShopTapMenu method, and the menu's
 * onShowTab callback calls ScrollTo on the Shop. Both callbacks hold weak references, so they do
 * nothing once their component is gone.
 */
#include "game/menus/shop/shop_page_prefab.h"

#include "engine/node.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/shop/shop.h"
#include "game/menus/shop/shop_sections_prefab.h"
#include "game/menus/shop/shop_tap_menu.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;
using Enums::UI::State;

constexpr float kSectionHeight = 640;
constexpr float kTabY = -440;
constexpr Engine::Vector2 kTabSize{240, 110};
// Ten units more than a tab's width, which is the gap between neighbours; four tabs span 3 * 250 +
// 240 = 990 units.
constexpr float kTabPitch = 250;
// The list between the tabs and the main menu's tab bar.
constexpr float kListTop = 510;
constexpr float kListBottom = 260;

// A section tab: a slate face with its caption; the Selected look lays a blue highlight under the
// caption and pops the tab, and its change waits for that pop.
UI::Base::Button* AddTab(Engine::Node* tabs, const char* name, std::string caption, float x, bool selected) {
  Engine::Node* node = tabs->AddChild(name);
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, {x, kTabY}, kTabSize);
  Prefab::AddButtonFace(node, Prefab::kPlainButton);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::Node* highlight =
      Prefab::AddPlainImage(node, "Selected", {0, 0}, kTabSize, Prefab::kPrimaryButton, Prefab::kRoundedSprite);
  highlight->SetActive(selected);
  UI::Base::Button::ButtonState active;
  active.state = State::Active;
  active.text = Prefab::AddLabelChild(node, "Label", std::move(caption), 44, Prefab::kTextOnDark);
  // Copied after the caption is set, so both looks share one label and the Selected one only adds
  // to it.
  UI::Base::Button::ButtonState chosen = active;
  chosen.state = State::Selected;
  chosen.waitAnimationForTaskComplete = true;
  chosen.objects.emplace_back(highlight);
  chosen.onEnableAnimations = {Prefab::AddPulseAnimation(node, 1.08f, 0.2f)};
  button->SetStates({active, chosen});
  button->SetInitialState(selected ? State::Selected : State::Active);
  return button;
}

ShopTapMenu* BuildTabs(Engine::Node* page, Engine::Node* content) {
  Engine::Node* tabs = content->AddChild("Tabs");
  Prefab::Stretch(tabs);
  auto* menu = page->AddComponent<ShopTapMenu>();
  const Engine::WeakRef<ShopTapMenu> target(menu);
  struct Tab {
    const char* name;
    const char* caption;
    Engine::WeakRef<UI::Base::Button> ShopTapMenu::*button;
    void (ShopTapMenu::*press)();
  };
  const Tab entries[] = {
      {"SpecialButton", "Special", &ShopTapMenu::specialPacksButton, &ShopTapMenu::OnClickSpecial},
      {"GoldButton", "Gold", &ShopTapMenu::goldPacksButton, &ShopTapMenu::OnClickGoldPacks},
      {"TicketButton", "Ticket", &ShopTapMenu::ticketPacksButton, &ShopTapMenu::OnClickTickets},
      {"HintButton", "Hint", &ShopTapMenu::hintPacksButton, &ShopTapMenu::OnClickHints},
  };
  // Centres four tabs around 0: x runs -375, -125, 125, 375. Another row in the table needs
  // another factor here.
  float x = -kTabPitch * 1.5f;
  for (const Tab& entry : entries) {
    // Special starts out selected, in step with the list, which starts with its first section at
    // the top.
    const bool first = entry.button == &ShopTapMenu::specialPacksButton;
    UI::Base::Button* button = AddTab(tabs, entry.name, entry.caption, x, first);
    menu->*entry.button = button;
    // Copied out of the row because the listener outlives the local table.
    auto press = entry.press;
    button->AddClickListener([target, press] {
      if (ShopTapMenu* self = target.Get()) (self->*press)();
    });
    x += kTabPitch;
  }
  return menu;
}

}  // namespace

ShopPageParts BuildShopPage(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildShopPage", "the parent is missing", ShopPageParts{});
  Engine::Node* node = parent->AddChild("ShopPage");
  Prefab::Stretch(node);
  auto* page = node->AddComponent<Shop>();

  Engine::Node* content = node->AddChild("Content");
  Prefab::Stretch(content);
  page->showElement = Prefab::MakeFadingElement(content, 0.2f, 1.0f);
  ShopTapMenu* tapMenu = BuildTabs(node, content);

  Engine::Node* list = content->AddChild("List");
  // Stretched over the content and inset: 510 + 260 = 770 units shorter and centred (260 - 510) /
  // 2 = -125 off the middle, which puts the top edge 510 below the content's top and the bottom
  // edge 260 above its bottom.
  RectTransform::Of(list)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, (kListBottom - kListTop) / 2},
                               {-60, -(kListTop + kListBottom)});
  list->AddComponent<Engine::UI::RectMask2D>();
  Engine::Node* items = list->AddChild("Items");
  auto* itemsRect = RectTransform::Of(items);
  // Pinned by its top edge, so a larger y moves later sections up into view. The height, 4 * 640 =
  // 2560, has to follow the number of sections BuildShopSections makes.
  itemsRect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kSectionHeight * 4});
  page->contents.emplace_back(itemsRect);
  ShopSectionsParts sections = BuildShopSections(items, kSectionHeight);
  // A copy; the pack lists in the same result are moved out at the end.
  page->rectTargets = sections.sections;
  // The tabs move the list to their sections, as the shop popup opens on one.
  const Engine::WeakRef<Shop> shop(page);
  tapMenu->onShowTab = [shop](ShopTab tab) {
    if (Shop* self = shop.Get()) self->ScrollTo(tab);
  };

  Engine::Node* header = node->AddChild("Header");
  Prefab::Stretch(header);
  Engine::Node* title = header->AddChild("Title");
  RectTransform::Of(title)->AnchorAt(RectTransform::kTopCenter, {0, -300}, {900, 140});
  Prefab::AddLabel(title, "Shop", 96, Prefab::kTextOnDark);
  page->headerObject = header;
  content->SetActive(false);
  header->SetActive(false);
  return {page, tapMenu, std::move(sections.coinPacks), std::move(sections.ticketPacks)};
}

}  // namespace Fenra
