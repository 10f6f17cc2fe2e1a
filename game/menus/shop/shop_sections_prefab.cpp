/*
 * Fills a shop list with its four sections and their ad-paid item cards, for both the shop page
 * and the shop popup. A table names the sections and their packs; for each pack AddPack builds a
 * card, attaches the coin or ticket component and connects the watch button to its OnClick. The
 * result collects the section rects as scroll targets and the pack components, in the order they
 * were built.
 */
#include "game/menus/shop/shop_sections_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/shop/shop_rewarded_coin_pack.h"
#include "game/menus/shop/shop_rewarded_ticket_pack.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/util/guard.h"

#include <string>

namespace Fenra {
namespace {

using Engine::UI::RectTransform;

constexpr Engine::Vector2 kCardSize{360, 440};
constexpr float kCardTop = -130;
// Cards are 360 wide, so neighbours stand 40 apart.
constexpr float kCardPitch = 400;

enum class Pack { Coin, Ticket };

// The pieces of a finished card that AddPack still has to fill in or connect.
struct Card {
  Engine::Node* node = nullptr;
  Engine::UI::Text* count = nullptr;
  UI::Base::Button* watch = nullptr;
};

// An item card at x from the section's top centre: a white plate, the item's big icon, its amount
// and the green watch button at the bottom.
Card AddCard(Engine::Node* section, const char* name, float x, const char* icon) {
  Card card;
  card.node = section->AddChild(name);
  RectTransform::Of(card.node)->AnchorAt(RectTransform::kTopCenter, {x, kCardTop}, kCardSize);
  auto* plate = card.node->AddComponent<Engine::UI::Image>();
  plate->SetColor(Prefab::kPanelWhite);
  plate->SetSprite(Prefab::kRoundedSprite);
  plate->SetRaycastTarget(false);
  Prefab::AddPlainImage(card.node, "Icon", {0, 80}, {180, 180}, Prefab::kUntinted, icon);
  Engine::Node* count = Prefab::AddCenteredNode(card.node, "Count", {0, -40}, {300, 90});
  // Left empty because the amount depends on the kind of pack: the coin component writes it when
  // enabled, and AddPack writes the ticket amount.
  card.count = Prefab::AddPlainLabel(count, "", 64, Prefab::kTextOnLight);
  Engine::Node* watch = card.node->AddChild("WatchButton");
  RectTransform::Of(watch)->AnchorAt(RectTransform::kBottomCenter, {0, 30}, {300, 110});
  card.watch = Prefab::MakeCaptionedButton(watch, Prefab::kRewardedButton, "Watch", 48);
  return card;
}

void AddPack(Pack pack, Engine::Node* section, float x, ShopSectionsParts& parts) {
  if (pack == Pack::Coin) {
    Card card = AddCard(section, "CoinPack", x, "Items/Coin_Big");
    auto* coins = card.node->AddComponent<ShopRewardedCoinPack>();
    coins->claimParticleStartPosition = RectTransform::Of(card.node);
    coins->countText = card.count;
    // The listener holds the component weakly, so a press after the pack is destroyed is ignored.
    const Engine::WeakRef<ShopRewardedCoinPack> target(coins);
    card.watch->AddClickListener([target] {
      if (ShopRewardedCoinPack* self = target.Get()) self->OnClick();
    });
    parts.coinPacks.push_back(coins);
    return;
  }
  Card card = AddCard(section, "TicketPack", x, "Items/Ticket_Big");
  auto* tickets = card.node->AddComponent<ShopRewardedTicketPack>();
  // Ticket packs get a fixed amount at set-up, while coin packs read theirs at each press.
  tickets->reward = kShopTicketPackReward;
  tickets->claimParticleStartPosition = RectTransform::Of(card.node);
  card.count->SetText("+" + std::to_string(kShopTicketPackReward));
  const Engine::WeakRef<ShopRewardedTicketPack> target(tickets);
  card.watch->AddClickListener([target] {
    if (ShopRewardedTicketPack* self = target.Get()) self->OnClick();
  });
  parts.ticketPacks.push_back(tickets);
}

}  // namespace

ShopSectionsParts BuildShopSections(Engine::Node* content, float sectionHeight) {
  ShopSectionsParts parts;
  if (content == nullptr) return Guard::Fail("BuildShopSections", "the content is missing", parts);
  struct Section {
    const char* name;
    std::vector<Pack> packs;
  };
  // The order must match ShopTab, since the scroll code uses the tab's value as an index into the
  // collected rects. Each section needs at least one pack, because the centring below subtracts 1
  // from an unsigned size.
  const Section sections[] = {
      {"Special", {Pack::Coin, Pack::Ticket}},
      {"Gold", {Pack::Coin}},
      {"Ticket", {Pack::Ticket}},
      {"Hint", {Pack::Coin}},
  };
  float top = 0;
  for (const Section& entry : sections) {
    Engine::Node* section = content->AddChild(entry.name);
    auto* rect = RectTransform::Of(section);
    // Spans the content's width and hangs from its top. With a height of 640 the sections start at
    // 0, -640, -1280 and -1920, each 600 high, leaving a 40 unit gap before the next.
    rect->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {0, sectionHeight - 40});
    section->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kShopSection);
    Prefab::AddPanelText(section, "Title", entry.name, 60, Prefab::kTextOnLight, {0, -30}, {800, 120});
    // Centres the row of cards: one pack sits at 0, two at -200 and 200.
    float x = -kCardPitch * static_cast<float>(entry.packs.size() - 1) / 2;
    for (Pack pack : entry.packs) {
      AddPack(pack, section, x, parts);
      x += kCardPitch;
    }
    // Added for every section in table order, so no index is skipped.
    parts.sections.emplace_back(rect);
    top -= sectionHeight;
  }
  return parts;
}

}  // namespace Fenra
