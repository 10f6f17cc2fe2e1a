#pragma once

#include "engine/math.h"

#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine
namespace Fenra::UI::Base {
class Button;
}

namespace Fenra::GameMode::DailyChallenge {

class Calendar;
class DayButton;
class Rewards;
class RewardSample;

// The day buttons of the month grid: five rows of seven.
inline constexpr int kCalendarColumns = 7;
inline constexpr int kCalendarDayButtons = 35;

// What BuildCalendar made; all null (and no buttons) when it could not be built.
struct CalendarParts {
  // "DailyCalendar", 1000 by 1400, with the calendar.
  Engine::Node* root = nullptr;
  Calendar* calendar = nullptr;
  Engine::UI::Text* yearText = nullptr;
  Engine::UI::Text* monthText = nullptr;
  Fenra::UI::Base::Button* previousButton = nullptr;
  Fenra::UI::Base::Button* nextButton = nullptr;
  // "Days/Day1" .. "Days/Day35", in grid order.
  std::vector<DayButton*> dayButtons;
  // "RewardStrip" with the strip's entries under "RewardStrip/Content".
  Rewards* rewards = nullptr;
  Engine::Node* strip = nullptr;
};

// Builds the calendar under the parent, centred on it at the offset, and activates it (it then
// opens on the current month): the year and month labels at the top, the previous and next arrows
// beside them, the grid of day buttons (each with its open, completed, locked and closed looks and
// its "Day " label, starting hidden) and the reward strip with its entry template
// (BuildRewardSample). Nothing (logged) without a parent.
CalendarParts BuildCalendar(Engine::Node* parent, Engine::Vector2 offset = {0, 0});

// One entry of the reward strip under the strip's content: a narrow marker (32 wide, the strip's
// height) with the coin icon, the day of the month above it, the count and item name below it,
// the open look (a pulsing glow), the completed look (a tick plate) and the locked look (a dim).
// The entry takes taps (its OnClick). Null (logged) without a content node.
RewardSample* BuildRewardSample(Engine::Node* content);

}  // namespace Fenra::GameMode::DailyChallenge
