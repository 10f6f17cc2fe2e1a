#pragma once

#include "engine/date_time.h"
#include "game/data/level_data_group.h"

namespace Fenra::GameMode::DailyChallenge {

// The DailyChallenge progress list (mode DailyChallenge, group ""): one record per day, from the
// calendar's first day (GameSettings::DailyChallangeStartTime) up to, but not including, the last
// day of the month DailyChallangePlusMonth months after today. A day's record has levelID the date
// text of its midnight ("2023/12/5/0/0/0"), levelIndex its position from the first day, levelMode
// "", no stats, status Open for today and Locked for every other day, and one reward of
// kRewardCoins coins, not taken, on the days of the month that are a multiple of kRewardEvery.
//
// The list is built on the first query of a run and merged with the saved one (see MergeSaved),
// then saved at once.
class LevelDataGroup : public Fenra::GameMode::LevelDataGroup {
 public:
  static constexpr int kRewardEvery = 5;
  static constexpr int kRewardCoins = 100;

  LevelDataGroup();

  // Builds the list for now (the local clock), merges the saved list into it and saves it. A saved
  // text that is not a JSON list of records is kept under a backup key and logged, and the list is
  // built afresh.
  void Initialize() override;

  // The list of days for the given moment (see the class comment).
  static LevelDataList BuildList(Engine::DateTime now);
  // Whether a day of the month carries a reward.
  static bool HasReward(int dayOfMonth);
  // Carries the saved progress into the built list, record by record on the same levelID: a saved
  // Completed (or Closed) status, the saved stats and the saved rewards (so a taken reward stays
  // taken) are kept; a saved Locked or Open status gives way to the built one, so a day opens on
  // the day itself whenever the list was saved. Saved records of days the list does not hold are
  // dropped; every record keeps its built position as levelIndex.
  static void MergeSaved(LevelDataList& built, const LevelDataList& saved);
};

}  // namespace Fenra::GameMode::DailyChallenge
