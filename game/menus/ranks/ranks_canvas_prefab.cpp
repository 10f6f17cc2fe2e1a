/*
 * Builds the ranks popup as a node tree: the shell, a ladder with one row per rank, the buttons
 * and the info panel. BuildRanksCanvas copies the rank table once and gives that copy to both the
 * rows and the info panel, so the two agree. The helpers create the nodes and store references to
 * them in the fields of RanksCanvas, RankGroup and Info::Info, which do the work at run time.
 * Click listeners hold weak references and do nothing once their component is gone. The popup is
 * left inactive until it is shown.
 */
#include "game/menus/ranks/ranks_canvas_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/data/database.h"
#include "game/menus/ranks/info.h"
#include "game/menus/ranks/rank_group.h"
#include "game/menus/ranks/ranks_canvas.h"
#include "game/menus/ranks/reward_group.h"
#include "game/ui/animation/ui_animation.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/ui/prefab/popup_shell.h"
#include "game/ui/ui_element.h"
#include "game/util/guard.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Fenra::UI::Modules::Ranks {
namespace {

namespace Kit = ::Fenra::Prefab;
using Engine::Node;
using Engine::UI::RectTransform;

// Over the main menu and the race screen, under the shop popup (125) and the connection notice (150).
constexpr int kSortingOrder = 115;
// Used for each row's position and size and for the content's height, so the rows stay stacked
// without gaps or overlap when it changes.
constexpr float kRowHeight = 400;
constexpr float kRowWidth = 900;
// The claimed look of a row's pictures and claim areas.
constexpr const char* kClaimedSprite = "sprites/ui/button_rounded.png";

// The type's text is part of the file name, so renaming a type means renaming its picture too.
std::string ItemSprite(ItemType type) { return "sprites/Items/" + std::string(ToString(type)) + "_Small.png"; }

// Where a slot of the type sits inside its half (two non-coin rewards of a rank never share a place).
float SlotX(ItemType type) {
  // Every type not named here lands at 0. A new item for the right half needs its own place if it
  // can appear together with one of those.
  return type == ItemType::Hint_Double_Point || type == ItemType::Hint_Fifty_Fifty ? 110.0f : 0.0f;
}

// Only the chosen branch runs, so the text is moved once. Pass translated for fixed captions;
// numbers and names set at run time use the plain label.
Engine::UI::Text* AddText(Node* parent, const char* name, Engine::Vector2 offset, Engine::Vector2 size,
                          std::string text, float fontSize, bool translated = false) {
  return translated ? Kit::AddLabelAt(parent, name, offset, size, std::move(text), fontSize, Kit::kTextOnLight)
                    : Kit::AddPlainLabelAt(parent, name, offset, size, std::move(text), fontSize, Kit::kTextOnLight);
}

// One reward slot: the item's picture and its count below it.
RewardGroup* AddSlot(Node* parent, ItemType type, float x, std::vector<Engine::WeakRef<Engine::UI::Image>>& images) {
  Node* node = Kit::AddCenteredNode(parent, "Reward_" + std::string(ToString(type)), {x, 0}, {100, 140});
  auto* slot = node->AddComponent<RewardGroup>();
  slot->type = type;
  Node* icon = Kit::AddPlainImage(node, "Icon", {0, 20}, {90, 90}, Kit::kUntinted, ItemSprite(type));
  slot->icon = RectTransform::Of(icon);
  // The icon joins the group's claimed images, so it takes on the claimed look together with the
  // rest of the group.
  images.emplace_back(icon->GetComponent<Engine::UI::Image>());
  slot->countText = AddText(node, "Count", {0, -50}, {100, 44}, "0", 34);
  // Every slot is built for every rank, whatever the rank gives. Starting hidden keeps the unused
  // ones out of sight.
  node->SetActive(false);
  return slot;
}

UI::Animation::UIAnimation* AddHighlight(Node* node) {
  UI::Animation::UIAnimation* pulse = Kit::AddPulseAnimation(node, 1.08f, 0.8f);
  pulse->playLoop = true;
  return pulse;
}

// Plain pointers, used only while a row is being built. AddRow copies what it needs into the row's
// weak references.
struct GroupParts {
  Node* area = nullptr;
  Node* left = nullptr;
  Node* right = nullptr;
};

// A reward area: its coin (and, for the bonus, ticket) half at the left, the other items at the
// right, a claim button under them with its highlight, and the claimed mark.
GroupParts AddGroup(RankGroup* row, bool bonus, float x) {
  // Both groups are built by this one function. The bonus flag picks the matching list or field of
  // the row each time, so a part added for one group needs its counterpart for the other.
  Node* node = row->GetNode();
  GroupParts parts;
  parts.area = Kit::AddCenteredNode(node, bonus ? "BonusRewards" : "Rewards", {x, 20}, {400, 300});
  Node* back = Kit::AddPlainImage(parts.area, "Back", {0, 0}, {400, 300}, Kit::kRewardPanel, Kit::kRoundedSprite);
  if (bonus) AddText(parts.area, "Title", {0, 120}, {380, 50}, "Bonus", 36, true);
  parts.left = Kit::AddCenteredNode(parts.area, "Left", {-120, 30}, {130, 150});
  parts.right = Kit::AddCenteredNode(parts.area, "Right", {40, 30}, {230, 150});
  auto& slots = bonus ? row->bonusRewardGroups : row->rewardGroups;
  auto& images = bonus ? row->bonusHasClaimImages : row->hasClaimImages;
  const std::vector<ItemType> leftTypes =
      bonus ? std::vector<ItemType>{ItemType::Coin, ItemType::Ticket} : std::vector<ItemType>{ItemType::Coin};
  // The left slots all use x 0, so the bonus coin and the bonus ticket take the same place.
  for (ItemType type : leftTypes) slots.emplace_back(AddSlot(parts.left, type, 0, images));
  std::vector<ItemType> rightTypes{ItemType::Hint_Remove, ItemType::Hint_Double_Point, ItemType::Hint_Extra_Move,
                                   ItemType::Hint_Fifty_Fifty};
  // For the plain rewards the ticket sits in the right half; for the bonus it is already in the
  // left one.
  if (!bonus) rightTypes.insert(rightTypes.begin(), ItemType::Ticket);
  for (ItemType type : rightTypes) slots.emplace_back(AddSlot(parts.right, type, SlotX(type), images));

  Node* claimNode = Kit::AddCenteredNode(parts.area, "ClaimButton", {0, -100}, {300, 80});
  auto* claim = Kit::MakeCaptionedButton(claimNode, Kit::kRewardedButton, "Claim", 38);
  const Engine::WeakRef<RankGroup> target(row);
  // The flag is captured by value, because the click comes long after this function has returned.
  // The row is held weakly and tested at each click.
  claim->AddClickListener([target, bonus] {
    RankGroup* self = target.Get();
    if (self == nullptr) return;
    if (bonus) {
      self->BonusClaim();
    } else {
      self->Claim();
    }
  });
  // Has the same centre as the claim button, so the two are meant to be seen in turn, not
  // together. It starts hidden.
  Node* claimed = Kit::AddPlainImage(parts.area, "Claimed", {0, -100}, {80, 80}, Kit::kGoodPick, Kit::kRoundedSprite);
  claimed->SetActive(false);
  (bonus ? row->bonusCanClaimObjects : row->canClaimObjects).emplace_back(claimNode);
  (bonus ? row->bonusHasClaimObjects : row->hasClaimObjects).emplace_back(claimed);
  (bonus ? row->bonusClickAnimations : row->clickAnimations).emplace_back(Kit::AddPulseAnimation(claimNode, 1.15f, 0.3f));
  (bonus ? row->bonusReplaceImages : row->replaceImages)
      .push_back({back->GetComponent<Engine::UI::Image>(), Kit::kRoundedSprite, kClaimedSprite});
  (bonus ? row->bonusLeftRewardAnimation : row->leftRewardAnimation) = AddHighlight(parts.left);
  (bonus ? row->bonusRightRewardAnimation : row->rightRewardAnimation) = AddHighlight(parts.right);
  return parts;
}

RankGroup* AddRow(Node* content, const Classes::RankData& rank, int index) {
  Node* node = content->AddChild("Rank" + std::to_string(rank.rankID));
  // Anchor and pivot are at the bottom centre, so a row's y is its lower edge: index 0 is at 0,
  // index 2 at 800. RanksCanvas::Fill relies on this when it adds a share of the row's height to
  // that y.
  RectTransform::Of(node)->Set(RectTransform::kBottomCenter, RectTransform::kBottomCenter, RectTransform::kBottomCenter,
                               {0, static_cast<float>(index) * kRowHeight}, {kRowWidth, kRowHeight});
  auto* row = node->AddComponent<RankGroup>();
  row->rankID = rank.rankID;
  // The plate is 20 shorter than the row, which leaves a gap between neighbouring plates.
  Kit::AddPlainImage(node, "Plate", {0, 0}, {kRowWidth, kRowHeight - 20}, Kit::kShopSection, Kit::kRoundedSprite);

  // The picture is chosen by rank ID, not by index, so each ID in the table needs a badge file of
  // that number.
  Node* badge = Kit::AddImage(node, "Badge", {-345, 50}, {170, 170}, Kit::kUntinted,
                              "sprites/Badges/Small/" + std::to_string(rank.rankID) + ".png");
  auto* badgeButton = badge->AddComponent<UI::Base::Button>();
  const Engine::WeakRef<RankGroup> target(row);
  badgeButton->AddClickListener([target] {
    if (RankGroup* self = target.Get()) self->OnClickBadge();
  });
  row->rankNameText = AddText(node, "RankName", {-345, -60}, {200, 50}, "", 36);

  Node* bubble = Kit::AddImage(node, "TargetScorePopup", {-345, 155}, {170, 60}, Kit::kCardHighlight,
                               Kit::kRoundedSprite);
  row->targetScoreText = AddText(bubble, "TargetScore", {0, 0}, {160, 56}, "0", 34);
  row->targetScorePopup = bubble;
  row->targetPointPopupAnimation = Kit::AddPulseAnimation(bubble, 1.2f, 0.4f);
  // Comes after targetScorePopup is set, since the call works on that node. It hides the bubble by
  // scale, so the node itself stays active.
  row->ShowHideTargetScorePopup(false);

  const GroupParts rewards = AddGroup(row, false, -40);
  // Only the right half is kept for the plain rewards; the row has no field for their left half.
  // The bonus group keeps both.
  row->rightRewardParent = rewards.right;
  const GroupParts bonus = AddGroup(row, true, 310);
  row->bonusLeftRewardParent = bonus.left;
  row->bonusRightRewardParent = bonus.right;

  Node* bar = Kit::AddPlainImage(node, "Slider", {135, -160}, {580, 30}, Kit::kRingBack, Kit::kRoundedSprite);
  auto* slider = bar->AddComponent<Engine::UI::Slider>();
  // The bar must be able to stop between whole values, or the fill would jump instead of moving
  // smoothly.
  slider->SetWholeNumbers(false);
  row->slider = slider;
  // The bar is 580 wide, so -290 from its centre is its left end, the empty position.
  Node* handle = Kit::AddPlainImage(bar, "Handle", {-290, 0}, {120, 50}, Kit::kAccentOrange, Kit::kRoundedSprite);
  // A child of the handle, so the score travels along the bar and hides with it.
  row->currentScoreText = Kit::AddPlainLabelAt(handle, "CurrentScore", {0, 0}, {116, 46}, "0", 30, Kit::kTextOnDark);
  row->handle = handle;
  handle->SetActive(false);
  return row;
}

// The info panel over the popup: a dim and a panel listing every rank with its bar. Its component
// sits on the canvas node, which stays active, so it can run its show and hide.
Info::Info* AddInfoPanel(Node* root, Node* popupNode, RanksCanvas* popup, const std::vector<Classes::RankData>& ranks) {
  Node* node = popupNode->AddChild("Info");
  RectTransform::Of(node)->StretchToParent();
  auto* info = root->AddComponent<Info::Info>();
  info->uiElement = Kit::MakeFadingElement(node);
  Kit::AddCoverImage(node, "Dim", Kit::kPopupDim);
  // 360 for the heading and the button plus 120 for each rank: five ranks give 960.
  const float panelHeight = 360 + 120 * static_cast<float>(ranks.size());
  Node* panel = Kit::AddPlainImage(node, "Panel", {0, 0}, {900, panelHeight}, Kit::kPanelWhite, Kit::kRoundedSprite);
  Node* hint = Kit::AddCenteredNode(panel, "ToLevelUp", {0, panelHeight / 2 - 80}, {840, 70});
  // Stored in the popup rather than in the info component, because RanksCanvas::Show writes this
  // line together with its own.
  popup->infoToLevelUpText = Kit::AddPlainLabel(hint, "", 38, Kit::kTextOnLight);
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    // The highest rank at the top, as on the ladder.
    const float y = panelHeight / 2 - 200 - 120 * static_cast<float>(ranks.size() - 1 - i);
    // With five ranks the panel reaches from 480 down to -480. The last rank is then at 480 - 200
    // = 280 and the first at 280 - 480 = -200, which leaves room below for the close button.
    Node* rowNode = Kit::AddCenteredNode(panel, "Rank" + std::to_string(ranks[i].rankID), {0, y}, {840, 110});
    // Names, sliders and handles each gain one entry per pass, so the same index means the same
    // rank in all three lists. Skipping one of them for a rank would shift the rest.
    info->rankNames.emplace_back(AddText(rowNode, "RankName", {-270, 0}, {280, 60}, "", 36));
    Node* bar = Kit::AddPlainImage(rowNode, "Slider", {150, 0}, {500, 30}, Kit::kRingBack, Kit::kRoundedSprite);
    auto* slider = bar->AddComponent<Engine::UI::Slider>();
    slider->SetWholeNumbers(false);
    info->sliders.emplace_back(slider);
    Node* handle = Kit::AddPlainImage(bar, "Handle", {0, 0}, {40, 50}, Kit::kAccentOrange, Kit::kRoundedSprite);
    handle->SetActive(false);
    info->handles.emplace_back(handle);
  }
  const Engine::WeakRef<Info::Info> target(info);
  UI::Base::Button* close = Kit::AddPanelButton(panel, "CloseButton", "Close", Kit::kSecondaryButton, {0, 50});
  close->AddClickListener([target] {
    if (Info::Info* self = target.Get()) self->Hide();
  });
  node->SetActive(false);
  return info;
}

}  // namespace

// Without a parent nothing is built and empty parts come back, so the caller must be ready for
// null pointers. Without a data store the popup is still built and works, with an empty ladder and
// info panel.
RanksCanvasParts BuildRanksCanvas(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildRanksCanvas", "the parent is missing", RanksCanvasParts{});
  Kit::PopupShell shell = Kit::BuildPopupShell(parent, "RanksCanvas", kSortingOrder, "Ranks", {1000, 1780});
  auto* popup = shell.root->AddComponent<RanksCanvas>();
  popup->uiElement = shell.element;
  popup->currentRankText = AddText(shell.panel, "CurrentRank", {0, 150}, {800, 70}, "", 54);
  // AddText places labels from the centre. This moves the label to the panel's top edge and
  // replaces the offset given above.
  Engine::UI::RectTransform::Of(popup->currentRankText.Get()->GetNode())
      ->AnchorAt(RectTransform::kTopCenter, {0, -200}, {800, 70});
  Engine::Node* hint = Kit::AddCenteredNode(shell.panel, "ToLevelUp", {0, 0}, {900, 60});
  RectTransform::Of(hint)->AnchorAt(RectTransform::kTopCenter, {0, -270}, {900, 60});
  popup->toLevelUpText = Kit::AddPlainLabel(hint, "", 36, Kit::kBodyText);

  Node* list = shell.panel->AddChild("List");
  RectTransform::Of(list)->StretchToParent({0, -20}, {-60, -560});
  // The content is usually taller than the list and is moved beneath it, so rows outside the
  // list's area have to be clipped.
  list->AddComponent<Engine::UI::RectMask2D>();
  Node* content = list->AddChild("Content");
  auto* contentRect = RectTransform::Of(content);
  const Database::Database* database = Database::Database::Instance();
  // A copy, so the rows and the info panel are built from the same ranks. The rows keep only the
  // rank ID from it.
  const std::vector<Classes::RankData> ranks = database != nullptr ? database->rankDatas : std::vector<Classes::RankData>{};
  if (database == nullptr) Guard::Warn("BuildRanksCanvas", "there is no data store; the list has no rows");
  // Pinned to the list's lower edge and as wide as the list; five ranks make it 2000 high. At y 0
  // the first row is at the bottom, and a negative y brings higher ranks into view.
  contentRect->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kRowHeight * static_cast<float>(ranks.size())});
  popup->content = contentRect;
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    popup->rankGroups.emplace_back(AddRow(content, ranks[i], static_cast<int>(i)));
  }

  const Engine::WeakRef<RanksCanvas> target(popup);
  UI::Base::Button* play = Kit::AddPanelButton(shell.panel, "PlayButton", "Play", Kit::kPrimaryButton, {-200, 70});
  play->AddClickListener([target] {
    if (RanksCanvas* self = target.Get()) self->OnClickPlay();
  });
  // Kept so that Show can hide the button, depending on the username.
  popup->playButton = play->GetNode();
  UI::Base::Button* close = Kit::AddPanelButton(shell.panel, "CloseButton", "Close", Kit::kSecondaryButton, {200, 70});
  close->AddClickListener([target] {
    if (RanksCanvas* self = target.Get()) self->Hide();
  });

  // Built from the popup's node, so it hides along with the popup, while its component goes on the
  // root. It has to exist before the info button takes a reference to it.
  Info::Info* info = AddInfoPanel(shell.root, shell.popup, popup, ranks);
  Node* infoNode = Kit::AddCenteredNode(shell.panel, "InfoButton", {0, 0}, {110, 110});
  RectTransform::Of(infoNode)->AnchorAt(RectTransform::kTopRight, {-90, -90}, {110, 110});
  auto* infoButton = Kit::MakeCaptionedButton(infoNode, Kit::kPrimaryButton, "?", 60);
  const Engine::WeakRef<Info::Info> infoTarget(info);
  infoButton->AddClickListener([infoTarget] {
    if (Info::Info* self = infoTarget.Get()) self->Show();
  });
  // Only the popup's node is switched off, not the root that holds RanksCanvas and Info::Info, so
  // both can still start their tasks.
  shell.popup->SetActive(false);
  return {popup, info};
}

}  // namespace Fenra::UI::Modules::Ranks
