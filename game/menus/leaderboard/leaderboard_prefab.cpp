/*
 * Builds the leaderboard page's node tree in code and stores references to its parts in the
 * Leaderboard, LeaderboardTapMenu and LeaderboardUserSample components that use them.
 * BuildLeaderboardPage creates the hidden page, its header and one content node, then passes that
 * content to helpers which add the slides, the tabs, the board title and the rows. One row builder
 * serves both the list and the player's own row, so their columns are laid out by the same
 * arithmetic. The helpers also fill LeaderboardPageParts, which gives the caller plain pointers
 * into the finished tree.
 */
#include "game/menus/leaderboard/leaderboard_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/menus/leaderboard/leaderboard.h"
#include "game/menus/leaderboard/leaderboard_tap_menu.h"
#include "game/menus/leaderboard/leaderboard_user_sample.h"
#include "game/ui/animation/anchored_position_animation.h"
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

namespace Kit = Fenra::Prefab;
using Engine::Node;
using Engine::Vector2;
using Engine::UI::RectTransform;

// The page lies between the main menu's counters (down to about 245 px from the top) and the
// tab bar (the bottom 200 px): the header's title, then the panel with the tabs, the board's
// title, the captions, the rows and the player's own row.
constexpr float kHeaderTop = -252;
constexpr float kPanelTop = -340;
// The panel ends at -340 - 1360 = -1700, which on a 1920 px screen leaves 20 px above the 200 px
// tab bar.
constexpr float kPanelHeight = 1360;
constexpr float kTabsTop = -355;
constexpr float kTitleTop = -468;
constexpr float kCaptionsTop = -562;
constexpr float kRowsTop = -612;
constexpr float kRowHeight = 104;
// Distance from one row's top to the next: the 104 px row plus a gap of 8 px. Eight rows take 7 *
// 112 + 104 = 888 px, so they end at -612 - 888 = -1500.
constexpr float kRowStep = 112;
// Leaves 18 px under the last list row at -1500. The row is 120 px high and ends at -1638, still
// on the panel. A change to the row count, height or step has to be checked against this value.
constexpr float kPlayerRowTop = -1518;
constexpr float kSlideSeconds = 0.3f;
// Also the slide distance: a shift by the full width takes the content completely off the screen.
constexpr float kCanvasWidth = 1080;
constexpr Engine::Color kPagePanel{0.11f, 0.12f, 0.2f, 0.94f};

constexpr const char* kPerfectSprite = "sprites/Items/PerfectAnswer_Small.png";
constexpr const char* kPopularitySprite = "sprites/Items/PopularityPoint_Small.png";

// The race's place medals: gold, silver and bronze for places 1 to 3.
std::string MedalSprite(int place) { return "sprites/race/place_" + std::to_string(place - 1) + ".png"; }

// Adds a child hung from the middle of the parent's top edge. `top` is the offset of the child's
// own upper edge, so values further down the page are more negative.
Node* AddTopNode(Node* parent, std::string name, float top, Vector2 size) {
  Node* node = parent->AddChild(std::move(name));
  RectTransform::Of(node)->AnchorAt(RectTransform::kTopCenter, {0, top}, size);
  return node;
}

using Kit::AddLabelAt;
using Kit::AddPlainLabelAt;

Engine::UI::Image* ImageOf(Node* node) { return node->GetComponent<Engine::UI::Image>(); }

// One row: place (medals for 1 to 3), avatar, name, the league badge or the perfect count, and the
// score with the popularity icon on its backing.
LeaderboardUserSample* BuildRow(Node* parent, std::string name, float top, Vector2 size, Engine::Color face,
                                std::string backgroundSprite) {
  Node* node = AddTopNode(parent, std::move(name), top, size);
  auto* row = node->AddComponent<LeaderboardUserSample>();
  Node* background = node->AddChild("Background");
  Kit::Stretch(background);
  auto* backing = background->AddComponent<Engine::UI::Image>(std::move(backgroundSprite));
  backing->SetColor(face);
  backing->SetRaycastTarget(false);
  row->background = backing;
  // Half the row's width, so columns are measured inward from the edges. In a 960 px row x is 480:
  // the place sits at -410, the avatar at -310, the name at -100, the badge or perfect count at
  // 150 and the score at 350. The 1000 px player's row moves the outer columns 20 px further out.
  const float x = size.x / 2;
  for (int place = 1; place <= 3; ++place) {
    Node* medal = Kit::AddPlainImage(node, "Medal" + std::to_string(place), {-x + 70, 0}, {84, 84}, Kit::kUntinted,
                                     MedalSprite(place));
    medal->SetActive(false);
    // Kept in place order, so index 0 is the medal of place 1. All three share one spot with the
    // rank text below and start inactive, which leaves the number visible until a medal is
    // switched on.
    row->rankObjects.emplace_back(medal);
  }
  row->rankText = AddPlainLabelAt(node, "RankText", {-x + 70, 0}, {110, 84}, "0", 44, Kit::kTextOnDark);
  row->avatarImage = ImageOf(Kit::AddPlainImage(node, "Avatar", {-x + 170, 0}, {84, 84}, Kit::kUntinted,
                                                "Avatars/Mini/0"));
  row->nameText = AddPlainLabelAt(node, "NameText", {-x + 380, 0}, {320, 70}, "", 40, Kit::kTextOnDark);
  Node* badge = Kit::AddPlainImage(node, "LeagueBadge", {x - 330, 0}, {72, 72}, Kit::kUntinted, "Badges/Mini/0");
  row->rankImage = ImageOf(badge);
  // Stands at the same position as the league badge, because a row shows one or the other. Its
  // icon and count are children, so switching this one node switches the whole group.
  Node* perfect = Kit::AddPlainImage(node, "PerfectBG", {x - 330, 0}, {150, 70}, Kit::kPerfectPick, Kit::kRoundedSprite);
  Kit::AddPlainImage(perfect, "Icon", {-42, 0}, {48, 48}, Kit::kUntinted, kPerfectSprite);
  row->perfectCountText = AddPlainLabelAt(perfect, "PerfectCountText", {25, 0}, {90, 60}, "0", 34, Kit::kTextOnLight);
  row->perfectBG = perfect;
  Node* score = Kit::AddPlainImage(node, "ScoreBG", {x - 130, 0}, {220, 80}, Kit::kUntinted, "Leaderboard/Score/Current");
  row->scoreBG = ImageOf(score);
  row->pointIcon = Kit::AddPlainImage(score, "PointIcon", {-76, 0}, {52, 52}, Kit::kUntinted, kPopularitySprite);
  row->scoreText = AddPlainLabelAt(score, "ScoreText", {25, 0}, {150, 64}, "0", 38, Kit::kTextOnDark);
  return row;
}

// A tab button: a slate face with its caption; the Selected look lays a blue face under the caption
// and pops the button, and the state change waits for the pop.
UI::Base::Button* BuildTab(Node* tabs, const char* name, float x, std::string caption, LeaderboardTapMenu* menu,
                           void (LeaderboardTapMenu::*press)()) {
  Node* node = Kit::AddCenteredNode(tabs, name, {x, 0}, {162, 100});
  Kit::AddButtonFace(node, Kit::kPlainButton);
  // Added before the label so that the caption stays on top of the blue face.
  Node* selectedFace = Kit::AddPlainImage(node, "SelectedFace", {0, 0}, {162, 100}, Kit::kPrimaryButton,
                                          Kit::kRoundedSprite);
  auto* button = node->AddComponent<UI::Base::Button>();
  Engine::UI::Text* label = Kit::AddLabelChild(node, "Label", std::move(caption), 28, Kit::kTextOnDark);
  UI::Base::Button::ButtonState active;
  active.state = Enums::UI::State::Active;
  // Both states refer to the same label; what tells them apart is the extra face and the pulse of
  // the selected one.
  active.text = label;
  UI::Base::Button::ButtonState selected;
  selected.state = Enums::UI::State::Selected;
  selected.text = label;
  selected.objects.emplace_back(selectedFace);
  selected.onEnableAnimations = {Kit::AddPulseAnimation(node, 1.1f, 0.2f)};
  selected.waitAnimationForTaskComplete = true;
  button->SetStates({active, selected});
  // The button starts in its unselected look; the face belongs to the Selected state's objects.
  selectedFace->SetActive(false);
  // The click listener holds the menu weakly, so a press that arrives after the menu is gone does
  // nothing instead of calling through a dangling pointer.
  const Engine::WeakRef<LeaderboardTapMenu> target(menu);
  button->AddClickListener([target, press] {
    if (LeaderboardTapMenu* tabMenu = target.Get()) (tabMenu->*press)();
  });
  return button;
}

// A move of the node's rectangle from one marker to the other, or a snap to one marker.
UI::Animation::UIAnimation* AddSlide(Node* node, Node* from, Node* to) {
  auto* move = node->AddComponent<UI::Animation::AnchoredPositionAnimation>();
  // Without a target there is a single step, which places the node at `from`. With one, the first
  // step sets the start and the second moves to `to` over kSlideSeconds.
  move->steps.resize(to != nullptr ? 2 : 1);
  move->steps[0].reference = RectTransform::Of(from);
  if (to != nullptr) {
    move->steps[1].reference = RectTransform::Of(to);
    move->steps[1].time = kSlideSeconds;
    move->steps[1].ease = Engine::Tweening::Ease::OutCubic;
  }
  return move;
}

// A marker is an empty rectangle stretched like the content but shifted sideways by x. It hangs
// under the page and not under the content, so it stays put while the content slides.
Node* AddMarker(Node* parent, const char* name, float x) {
  Node* marker = parent->AddChild(name);
  RectTransform::Of(marker)->StretchToParent({x, 0}, {0, 0});
  return marker;
}

// Two elements on the one content node: leftShow slides it in from and out to the left, rightShow
// the same on the right; either's forced show puts it back in the middle, and a forced hide of
// either deactivates the node, whichever side showed it.
void AddSlides(Node* page, Node* content, Leaderboard* board) {
  Node* left = AddMarker(page, "LeftMarker", -kCanvasWidth);
  Node* middle = AddMarker(page, "MiddleMarker", 0);
  Node* right = AddMarker(page, "RightMarker", kCanvasWidth);
  auto* leftShow = content->AddComponent<UI::UIElement>();
  leftShow->SetShowAnimations({AddSlide(content, left, middle)});
  leftShow->SetHideAnimations({AddSlide(content, middle, left)});
  // The forced show needs its own snap to the middle: after a hide the content is still parked at
  // a side marker, one canvas width away.
  leftShow->SetForceShowAnimations({AddSlide(content, middle, nullptr)});
  auto* rightShow = content->AddComponent<UI::UIElement>();
  rightShow->SetShowAnimations({AddSlide(content, right, middle)});
  rightShow->SetHideAnimations({AddSlide(content, middle, right)});
  rightShow->SetForceShowAnimations({AddSlide(content, middle, nullptr)});
  board->leftShow = leftShow;
  board->rightShow = rightShow;
}

// Creates the tab menu and its six buttons from one table, where each line ties a caption to its
// press handler and to the menu field that receives the button.
void BuildTabs(Node* content, Leaderboard* board, LeaderboardPageParts& parts) {
  Node* tabs = AddTopNode(content, "Tabs", kTabsTop, {1020, 100});
  auto* menu = tabs->AddComponent<LeaderboardTapMenu>();
  struct Tab {
    const char* name;
    const char* caption;
    void (LeaderboardTapMenu::*press)();
    Engine::WeakRef<UI::Base::Button> LeaderboardTapMenu::*field;
  };
  // The order is the order on screen and also the index into parts.tabButtons. That array holds
  // exactly six entries, so a new tab needs it enlarged as well.
  static constexpr Tab kTabs[] = {
      {"CurrentTab", "My League", &LeaderboardTapMenu::OnClickCurrentRank, &LeaderboardTapMenu::currentRankButton},
      {"HistoryTab", "History", &LeaderboardTapMenu::OnClickHistory, &LeaderboardTapMenu::historyButton},
      {"ScienceTab", "Science", &LeaderboardTapMenu::OnClickScience, &LeaderboardTapMenu::scienceButton},
      {"GeographyTab", "Geography", &LeaderboardTapMenu::OnClickGeography, &LeaderboardTapMenu::geographyButton},
      {"MoviesTab", "Movies", &LeaderboardTapMenu::OnClickMovies, &LeaderboardTapMenu::moviesButton},
      {"SportsTab", "Sports", &LeaderboardTapMenu::OnClickSports, &LeaderboardTapMenu::sportsButton},
  };
  for (std::size_t i = 0; i < std::size(kTabs); ++i) {
    const Tab& tab = kTabs[i];
    // Centres run from -425 to 425 in steps of 170. With 162 px buttons this leaves 8 px gaps, and
    // the outer edges at 506 px either side fit the 1020 px strip.
    UI::Base::Button* button =
        BuildTab(tabs, tab.name, -425.0f + 170.0f * static_cast<float>(i), tab.caption, menu, tab.press);
    menu->*tab.field = button;
    parts.tabButtons[i] = button;
  }
  board->leaderboardTapMenu = menu;
  parts.tapMenu = menu;
}

void BuildBoardTitle(Node* content, Leaderboard* board) {
  Node* group = AddTopNode(content, "SelectedGroup", kTitleTop, {900, 90});
  board->selectedGroupElement = Kit::MakeFadingElement(group);
  board->selectedGroupText = AddPlainLabelAt(group, "Text", {0, 0}, {620, 90}, "", 52, Kit::kTextOnDark);
  for (const auto& [name, x] : {std::pair{"BadgeLeft", -350.0f}, std::pair{"BadgeRight", 350.0f}}) {
    board->badgeImages.emplace_back(ImageOf(Kit::AddPlainImage(group, name, {x, 0}, {84, 84}, Kit::kUntinted,
                                                               "Badges/Mini/0")));
  }
  Node* captions = AddTopNode(content, "Captions", kCaptionsTop, {960, 50});
  // Over the perfect counts and the league badges of the rows.
  board->perfectText = AddLabelAt(captions, "PerfectText", {150, 0}, {220, 50}, "Perfect", 30, Kit::kTextOnDark)
                           ->GetNode();
  board->leagueText = AddLabelAt(captions, "LeagueText", {150, 0}, {220, 50}, "League", 30, Kit::kTextOnDark)
                          ->GetNode();
  // Both captions occupy the same place, at x 150 like the badge and perfect columns of the list
  // rows. The page therefore starts with the Current tab's caption, and just one of the two should
  // be active at a time.
  board->leagueText.Get()->SetActive(false);
}

void BuildRows(Node* content, Leaderboard* board, LeaderboardPageParts& parts) {
  const float height = kRowStep * (kLeaderboardRowCount - 1) + kRowHeight;
  Node* samples = AddTopNode(content, "Samples", kRowsTop, {960, height});
  parts.samples = Kit::MakeFadingElement(samples);
  board->samplesElement = parts.samples;
  for (int i = 0; i < kLeaderboardRowCount; ++i) {
    LeaderboardUserSample* row = BuildRow(samples, "Row" + std::to_string(i), -kRowStep * static_cast<float>(i),
                                          {960, kRowHeight}, Kit::kRewardPanel, Kit::kRoundedSprite);
    // Rows start inactive so that no placeholder texts show before a board has been filled in.
    row->GetNode()->SetActive(false);
    board->samples.emplace_back(row);
    parts.rows.push_back(row);
  }
  // The loading indicator covers the rows while a board is fetched.
  Node* loading = AddTopNode(content, "Loading", kRowsTop - height / 2 + 60, {600, 120});
  // A sibling of the rows' container and not a child, so the two can fade independently. Its top
  // is half the list's height down, less half its own 120 px: -612 - 444 + 60 = -996, which
  // centres it on the rows.
  parts.loading = Kit::MakeFadingElement(loading);
  board->loadingElement = parts.loading;
  AddLabelAt(loading, "Text", {0, 0}, {600, 120}, "Loading", 56, Kit::kTextOnDark);
  loading->SetActive(false);

  // The player's own row takes the background and score backing of the chosen tab.
  LeaderboardUserSample* own = BuildRow(content, "PlayerRow", kPlayerRowTop, {1000, 120}, Kit::kUntinted,
                                        "Leaderboard/Background/Current");
  board->playerSample = own;
  parts.playerRow = own;
}

}  // namespace

// Order matters here: the page component is added to an inactive node, the slides must exist
// before parts.content is read from leftShow, and the panel is added ahead of the tabs, title and
// rows that lie on it.
LeaderboardPageParts BuildLeaderboardPage(Engine::Node* parent) {
  if (parent == nullptr) return Guard::Fail("BuildLeaderboardPage", "the parent is missing", LeaderboardPageParts{});
  LeaderboardPageParts parts;
  Engine::Node* node = parent->AddChild("LeaderboardPage");
  // Built hidden: the page wakes at its first Show, once its tab menu is in place.
  node->SetActive(false);
  Kit::Stretch(node);
  auto* page = node->AddComponent<Leaderboard>();
  parts.page = page;

  Engine::Node* header = node->AddChild("Header");
  Kit::Stretch(header);
  Kit::AddLabel(AddTopNode(header, "Title", kHeaderTop, {900, 84}), "Leaderboard", 60, Kit::kTextOnDark);
  page->headerObject = header;

  Engine::Node* content = node->AddChild("Content");
  Kit::Stretch(content);
  AddSlides(node, content, page);
  parts.content = page->leftShow.Get();
  Node* panel = AddTopNode(content, "Panel", kPanelTop, {1040, kPanelHeight});
  panel->AddComponent<Engine::UI::Image>(Kit::kRoundedSprite)->SetColor(kPagePanel);
  BuildTabs(content, page, parts);
  BuildBoardTitle(content, page);
  BuildRows(content, page, parts);

  // Content and header get their own inactive state besides the page node's, so waking the page
  // does not by itself reveal them.
  content->SetActive(false);
  header->SetActive(false);
  return parts;
}

}  // namespace Fenra
