#pragma once

#include "engine/object.h"
#include "game/ui/base/button.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Node;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Fenra::GameMode::DailyChallenge {

// One day of the calendar's month grid: "Day <n>" on its labels and one look per status of the
// day's record. A press while the button is Active raises onClick with the day's levelID, but only
// while the open or the closed look shows: locked and completed days do not react.
class DayButton : public Fenra::UI::Base::Button {
 public:
  static constexpr std::string_view kDayText = "Day ";

  std::function<void(const std::string&)> onClick;
  // Scene data.
  std::vector<Engine::WeakRef<Engine::UI::Text>> dayTexts;
  Engine::WeakRef<Engine::Node> onOpenObjects;
  Engine::WeakRef<Engine::Node> onCompletedObjects;
  Engine::WeakRef<Engine::Node> onLockedObjects;
  Engine::WeakRef<Engine::Node> onClosedObjects;
  std::string levelID;

  // The click sound on, SFX_UI_Click_Generic, presses taken.
  DayButton();

  // Takes the day: stores the levelID, writes the translated "Day " and the day of the month on
  // every label, and shows only the look of the day's status (none, logged, when the data store
  // has no such day).
  void Init(const std::string& dayLevelID);

 protected:
  void OnPointerDownHasActive() override;
};

}  // namespace Fenra::GameMode::DailyChallenge
