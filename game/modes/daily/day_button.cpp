/*
 * Shows one calendar day and passes its tap on. Init picks the look from the day's record, and the
 * press handler later reads the looks, not the record, to decide whether the day reacts. A status
 * changed after Init therefore has no effect until Init runs again.
 */
#include "game/modes/daily/day_button.h"

#include "engine/node.h"
#include "engine/ui/text.h"
#include "game/modes/daily/daily_helpers.h"
#include "game/modes/game_mode_callback.h"

#include <utility>

namespace Fenra::GameMode::DailyChallenge {
namespace {

// A missing node counts as not shown.
bool Shown(const Engine::WeakRef<Engine::Node>& look) {
  const Engine::Node* node = look.Get();
  return node != nullptr && node->ActiveSelf();
}

void Show(const Engine::WeakRef<Engine::Node>& look, bool active) {
  if (Engine::Node* node = look.Get()) node->SetActive(active);
}

}  // namespace

DayButton::DayButton() {
  playSoundOnClick = true;
  clickSound = SoundType::SFX_UI_Click_Generic;
  canClick = true;
}

void DayButton::Init(const std::string& dayLevelID) {
  levelID = dayLevelID;
  const std::shared_ptr<Fenra::Classes::LevelData> record = FindDay(levelID, "DayButton.Init");
  const std::string caption = Translated(std::string(kDayText)) + std::to_string(DayOfMonth(levelID));
  for (const Engine::WeakRef<Engine::UI::Text>& text : dayTexts) {
    if (Engine::UI::Text* label = text.Get()) label->SetText(caption);
  }
  // Buttons are reused from month to month, so every look goes off first; a day without a record
  // then keeps none and ignores presses.
  Show(onLockedObjects, false);
  Show(onClosedObjects, false);
  Show(onCompletedObjects, false);
  Show(onOpenObjects, false);
  if (record == nullptr) return;
  switch (record->status) {
    case ::Status::Locked: Show(onLockedObjects, true); break;
    case ::Status::Closed: Show(onClosedObjects, true); break;
    case ::Status::Completed: Show(onCompletedObjects, true); break;
    case ::Status::Open: Show(onOpenObjects, true); break;
  }
}

void DayButton::OnPointerDownHasActive() {
  if (!Shown(onOpenObjects) && !Shown(onClosedObjects)) return;
  RaiseCallback(onClick, levelID);
}

}  // namespace Fenra::GameMode::DailyChallenge
