/*
 * Builds the node tree of the daily calendar in code: labels, month arrows, a grid of day buttons
 * and a reward strip. The root stays inactive while parts are added and wired, because activating
 * it makes the calendar redraw through the references set here. Arrows and days start with their
 * faces hidden, and that redraw decides which of them appear. Clicks reach the calendar and the
 * strip entries through weak references, so a listener does nothing once its target is gone.
 */
#include "game/modes/daily/calendar_prefab.h"

#include "engine/node.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/modes/daily/calendar.h"
#include "game/modes/daily/day_button.h"
#include "game/modes/daily/reward_sample.h"
#include "game/modes/daily/rewards.h"
#include "game/ui/base/button.h"
#include "game/ui/prefab/animations.h"
#include "game/ui/prefab/buttons.h"
#include "game/ui/prefab/graphics.h"
#include "game/ui/prefab/layout.h"
#include "game/ui/prefab/palette.h"
#include "game/util/guard.h"

#include <string>
#include <utility>

namespace Fenra::GameMode::DailyChallenge {
namespace {

using UIState = Fenra::Enums::UI::State;

// Child offsets run from the parent's centre with y upwards, so the root spans -500 to 500 in x
// and -700 to 700 in y.
constexpr Engine::Vector2 kCalendarSize{1000, 1400};
constexpr float kDaySize = 128;
// A day of 128 in a pitch of 140 by 150 leaves gaps of 12 across and 22 down; a row is 6 * 140 +
// 128 = 968 wide, within the root's 1000.
constexpr float kDayPitchX = 140;
constexpr float kDayPitchY = 150;
// Centre of the first row. The fifth lies at 380 - 4 * 150 = -220, clear of the reward strip,
// whose top edge is at -540 + 110 = -430.
constexpr float kFirstDayY = 380;
constexpr float kEntryWidth = 32;

// The looks of the days and strip entries.
constexpr Engine::Color kOpenDay = Prefab::kAccentOrange;
constexpr Engine::Color kCompletedDay = Prefab::kGoodPick;
constexpr Engine::Color kLockedDay = Prefab::kUsedWord;
constexpr Engine::Color kClosedDay = Prefab::kPlainButton;
constexpr Engine::Color kLockedDim{0, 0, 0, 0.45f};

// A look that shows `shown` while the button is in `state`: Active shows them, Hidden hides them.
Fenra::UI::Base::Button::ButtonState Look(UIState state, Engine::Node* shown) {
  Fenra::UI::Base::Button::ButtonState look;
  look.state = state;
  look.objects.emplace_back(shown);
  return look;
}

// A button that starts hidden: its face shows only in its Active look.
void StartHidden(Fenra::UI::Base::Button* button, Engine::Node* face) {
  button->SetStates({Look(UIState::Active, face), Look(UIState::Hidden, face)});
  button->SetInitialState(UIState::Hidden);
  // Only the face is switched off, not the button's own node: the calendar collects the active day
  // buttons, and a deactivated node would be left out.
  face->SetActive(false);
}

Fenra::UI::Base::Button* BuildArrow(Engine::Node* root, std::string name, Engine::Vector2 offset, std::string glyph) {
  Engine::Node* node = Prefab::AddCenteredNode(root, std::move(name), offset, {120, 120});
  auto* button = node->AddComponent<Fenra::UI::Base::Button>();
  Engine::Node* face = Prefab::AddImage(node, "Face", {0, 0}, {120, 120}, Prefab::kPrimaryButton, Prefab::kRoundedSprite);
  Prefab::AddLabelChild(face, "Label", std::move(glyph), 64, Prefab::kTextOnDark);
  StartHidden(button, face);
  return button;
}

DayButton* BuildDayButton(Engine::Node* grid, int position) {
  const int column = position % kCalendarColumns;
  const int row = position / kCalendarColumns;
  // Position 8 is column 1, row 1, named "Day9" and centred at ((1 - 3) * 140, 380 - 150) = (-280,
  // 230). Subtracting 3 puts the middle one of seven columns at x 0, so a change of
  // kCalendarColumns needs a new value here.
  const Engine::Vector2 offset{(static_cast<float>(column) - 3) * kDayPitchX, kFirstDayY - static_cast<float>(row) * kDayPitchY};
  Engine::Node* node = Prefab::AddCenteredNode(grid, "Day" + std::to_string(position + 1), offset, {kDaySize, kDaySize});
  auto* button = node->AddComponent<DayButton>();
  Engine::Node* face = Prefab::AddImage(node, "Face", {0, 0}, {kDaySize, kDaySize}, Prefab::kPanelWhite, Prefab::kRoundedSprite);
  // Each look is a plate 8 smaller than the face, which leaves a rim of 4 around it. It stays off
  // until DayButton::Init turns on the one for the day's status.
  const auto look = [face](const char* name, Engine::Color color) {
    Engine::Node* shown = Prefab::AddPlainImage(face, name, {0, 0}, {kDaySize - 8, kDaySize - 8}, color, Prefab::kRoundedSprite);
    shown->SetActive(false);
    return shown;
  };
  button->onOpenObjects = look("Open", kOpenDay);
  button->onCompletedObjects = look("Completed", kCompletedDay);
  button->onLockedObjects = look("Locked", kLockedDay);
  button->onClosedObjects = look("Closed", kClosedDay);
  Engine::Node* label = Prefab::AddCenteredNode(face, "DayText", {0, 0}, {kDaySize, 60});
  button->dayTexts.emplace_back(Prefab::AddPlainLabel(label, "", 30, Prefab::kTextOnLight));
  StartHidden(button, face);
  return button;
}

}  // namespace

// Also serves as the strip's factory: BuildCalendar stores it in Rewards::sample, so its signature
// must keep fitting that field.
RewardSample* BuildRewardSample(Engine::Node* content) {
  if (content == nullptr) return Fenra::Guard::Fail("BuildRewardSample", "the strip is missing", nullptr);
  Engine::Node* node = content->AddChild("RewardSample");
  // The anchors stretch over the content's full height, so the height of 0 adds nothing to it and
  // only the width of 32 is fixed.
  Engine::UI::RectTransform::Of(node)->Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {kEntryWidth, 0});
  node->AddComponent<Engine::UI::Image>()->SetColor(Prefab::kInvisible);
  auto* sample = node->AddComponent<RewardSample>();
  Engine::Node* open = Prefab::AddPlainImage(node, "Open", {0, 0}, {44, 44}, Prefab::kGold, Prefab::kRoundedSprite);
  sample->onOpenAnimation = Prefab::AddPulseAnimation(open, 1.2f, 0.6f);
  sample->onOpenObjects = open;
  // The icon belongs to no look, so it stays visible whichever look shows.
  Prefab::AddPlainImage(node, "Icon", {0, 0}, {kEntryWidth, kEntryWidth}, Prefab::kUntinted, "sprites/items/coin.png");
  sample->onCompletedObjects =
      Prefab::AddPlainImage(node, "Completed", {0, 0}, {kEntryWidth, kEntryWidth}, Prefab::kGoodPick, Prefab::kRoundedSprite);
  sample->onLockedObjects = Prefab::AddPlainImage(node, "Locked", {0, 0}, {kEntryWidth, kEntryWidth}, kLockedDim, Prefab::kRoundedSprite);
  sample->dayIndexText = Prefab::AddPlainLabel(Prefab::AddCenteredNode(node, "DayIndex", {0, 60}, {64, 40}), "", 26, Prefab::kTextOnDark);
  sample->countText = Prefab::AddPlainLabel(Prefab::AddCenteredNode(node, "Count", {0, -46}, {64, 24}), "", 16, Prefab::kGold);
  sample->rewardNameText =
      Prefab::AddPlainLabel(Prefab::AddCenteredNode(node, "RewardName", {0, -70}, {64, 20}), "", 12, Prefab::kTextOnDark);
  // The three nodes were made just above, so Get needs no null check here.
  for (const Engine::WeakRef<Engine::Node>& look : {sample->onOpenObjects, sample->onCompletedObjects, sample->onLockedObjects}) {
    look.Get()->SetActive(false);
  }
  // The whole marker takes the tap.
  auto* tap = node->AddComponent<Fenra::UI::Base::Button>();
  const Engine::WeakRef<RewardSample> entry(sample);
  tap->AddClickListener([entry] {
    if (RewardSample* shown = entry.Get()) shown->OnClick();
  });
  return sample;
}

CalendarParts BuildCalendar(Engine::Node* parent, Engine::Vector2 offset) {
  if (parent == nullptr) return Fenra::Guard::Fail("BuildCalendar", "the parent is missing", CalendarParts{});
  CalendarParts parts;
  // Built inactive: the calendar redraws when it becomes active, once every part is in place.
  parts.root = Prefab::AddCenteredNode(parent, "DailyCalendar", offset, kCalendarSize);
  parts.root->SetActive(false);
  parts.root->AddComponent<Engine::UI::Image>(Prefab::kRoundedSprite)->SetColor(Prefab::kRewardPanel);
  parts.calendar = parts.root->AddComponent<Calendar>();

  parts.yearText = Prefab::AddPlainLabel(Prefab::AddCenteredNode(parts.root, "YearText", {0, 630}, {400, 60}), "", 40,
                                         Prefab::kTextOnDark);
  parts.monthText = Prefab::AddPlainLabel(Prefab::AddCenteredNode(parts.root, "MonthText", {0, 560}, {560, 80}), "", 64,
                                          Prefab::kTextOnDark);
  parts.previousButton = BuildArrow(parts.root, "PreviousMonthButton", {-400, 580}, "<");
  parts.nextButton = BuildArrow(parts.root, "NextMonthButton", {400, 580}, ">");
  const Engine::WeakRef<Calendar> calendar(parts.calendar);
  parts.previousButton->AddClickListener([calendar] {
    if (Calendar* shown = calendar.Get()) shown->OnClickPreviousMonth();
  });
  parts.nextButton->AddClickListener([calendar] {
    if (Calendar* shown = calendar.Get()) shown->OnClickNextMonth();
  });

  Engine::Node* grid = Prefab::AddCenteredNode(parts.root, "Days", {0, 0}, {kCalendarSize.x, 800});
  // Creation order matters: the calendar collects the buttons in hierarchy order and gives the
  // first day of the month to the first one. The 35 buttons cover the longest month of 31 days, so
  // at least four stay hidden.
  for (int position = 0; position < kCalendarDayButtons; ++position) parts.dayButtons.push_back(BuildDayButton(grid, position));

  parts.strip = Prefab::AddImage(parts.root, "RewardStrip", {0, -540}, {960, 220}, Prefab::kCounterPlate, Prefab::kRoundedSprite);
  Engine::Node* content = Prefab::AddCenteredNode(parts.strip, "Content", {0, 0}, {900, 200});
  parts.rewards = parts.strip->AddComponent<Rewards>();
  parts.rewards->content = content;
  parts.rewards->sample = BuildRewardSample;

  // These references must be in place before the root is activated below. dayButtons is not set,
  // since the calendar collects those itself; parts.dayButtons only hands them to the caller.
  parts.calendar->rewards = parts.rewards;
  parts.calendar->yearText = parts.yearText;
  parts.calendar->monthText = parts.monthText;
  parts.calendar->previousButton = parts.previousButton;
  parts.calendar->nextButton = parts.nextButton;
  parts.root->SetActive(true);
  return parts;
}

}  // namespace Fenra::GameMode::DailyChallenge
