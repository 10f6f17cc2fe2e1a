#pragma once

#include "engine/date_time.h"
#include "game/core/prefs_helper.h"
#include "game/data/level_list_extensions.h"
#include "game/modes/daily/daily_mode_prefab.h"
#include "game/modes/daily/level_data_group.h"
#include "tests/game/data/database_test_fixture.h"

#include <optional>
#include <string>

namespace DailyTests {

using DatabaseTests::LevelData;
using DatabaseTests::LevelDataList;
using DatabaseTests::Mode;

// The data store with the DailyChallenge list under it and the local clock at midday of the given
// day (2024-01-15 unless a test moves it before the list's first query).
class DailyFixture : public DatabaseTests::DatabaseFixture {
 protected:
  DailyFixture() {
    SetToday(2024, 1, 15);
    group_ = Fenra::GameMode::DailyChallenge::AddDailyLevelDataGroup(storeNode_);
  }

  void SetToday(int year, int month, int day) { clock_.Set(*Engine::DateTime::Make(year, month, day, 12, 0, 0)); }

  static std::string Saved() { return Fenra::PrefsHelper::GetGameModeLevelDatas(Mode::DailyChallenge, "", ""); }
  static LevelDataList SavedList() {
    return Fenra::Classes::ParseJsonText<LevelDataList>(Saved()).value_or(LevelDataList{});
  }
  static std::shared_ptr<LevelData> Find(const LevelDataList& list, const std::string& levelID) {
    for (const auto& record : list) {
      if (record != nullptr && record->levelID == levelID) return record;
    }
    return nullptr;
  }
  // The list's own record of the day (the list is built on the first call).
  std::shared_ptr<LevelData> Day(const std::string& levelID) { return group_->GetLevelData(levelID); }

  // Stores the day with the status through the data store, as a played day is stored.
  void StoreStatus(const std::string& levelID, Status status) {
    auto record = Day(levelID);
    ASSERT_NE(record, nullptr) << levelID;
    LevelData changed;
    Fenra::Extensions::Database::ExtensionMethods::Clone(changed, record.get());
    changed.status = status;
    database_->UpdateLevelStatus(Mode::DailyChallenge, "", changed, true);
  }

  Fenra::GameMode::DailyChallenge::LevelDataGroup* group_ = nullptr;
};

}  // namespace DailyTests
